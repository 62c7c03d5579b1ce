// Types into the note editor, and into bare fields as the floors beneath it, and reports p50/p95
// keystroke-to-paint from the Event Timing API (entries of 16 ms and more; a keystroke without an
// entry painted faster than that).
import { freshPage, launchBrowser } from '../../e2e/support/browser.js';
import { registerAccount, signedInPage } from '../../e2e/support/harness.js';
import { startService } from '../../e2e/support/service.js';
import { HOW_KEYS_ARE_PRESSED, keystrokeFigures, observeKeystrokes, pressKey } from '../support/keystrokes.mjs';
import { bigNote } from './bigNote.mjs';

// Enough keys that a few late frames more or less do not move the p95 by a whole step of 8 ms.
const KEYSTROKES = Number(process.env.BENCH_KEYSTROKES || 300);
const TEXT_FIELD = '<textarea aria-label="Note content" style="width:760px;height:600px"></textarea>';

async function measure(page, mode) {
  if (mode !== 'bare') {
    await page.getByRole('button', { name: mode === 'split' ? 'Split' : 'Edit' }).click({ timeout: 120000 });
  }
  const field = page.getByLabel('Note content');
  // The caret goes to the start the way a user would put it there, in the editor and in a bare field alike.
  await field.click();
  await page.keyboard.press('Control+Home');
  await observeKeystrokes(page);
  for (let i = 0; i < KEYSTROKES; i += 1) {
    await pressKey(page, 'x');
  }
  return (await keystrokeFigures(page, KEYSTROKES)).text;
}

const service = await startService();
const browser = await launchBrowser();
try {
  console.log(`${KEYSTROKES} keys per figure, ${HOW_KEYS_ARE_PRESSED}`);
  const account = await registerAccount(service, { tag: 'bench-notes' });
  for (const [title, content] of [
    ['Small note', '# Small\n\nA few lines of text.'],
    ['Big note', bigNote()],
  ]) {
    const note = await service.api('/api/notes', {
      token: account.token,
      method: 'POST',
      body: { title, content, is_pinned: false },
    });
    const page = await signedInPage(browser, account.token, { width: 1280, height: 800 });
    await page.goto(`${service.origin}/notes?note=${note.id}`);
    await page.getByLabel('Note content').waitFor({ timeout: 60000 });
    for (const mode of ['edit', 'split']) {
      console.log(`${title} (${Math.round(content.length / 1024)} KiB), ${mode}: ${await measure(page, mode)}`);
    }
    await page.context().close();
  }
  // The floors under the editor, with no client at all: the smallest things a key can be typed
  // into (a one-line field, a text field and an editable block the editor's size, all empty), and a
  // text field holding the same long text, which lays all of it out again for every key.
  for (const [title, html, content] of [
    ['Bare one-line field, empty', '<input aria-label="Note content" style="width:300px">', ''],
    ['Bare text field, empty', TEXT_FIELD, ''],
    [
      'Bare editable block, empty',
      '<div contenteditable aria-label="Note content" style="width:760px;height:600px"></div>',
      '',
    ],
    ['Bare text field, same big note', TEXT_FIELD, bigNote()],
  ]) {
    const page = await freshPage(browser, { width: 1280, height: 800 });
    await page.setContent(html);
    if (content) await page.getByLabel('Note content').evaluate((el, text) => (el.value = text), content);
    console.log(`${title}: ${await measure(page, 'bare')}`);
    await page.context().close();
  }
} finally {
  await browser.close();
  await service.stop();
}
