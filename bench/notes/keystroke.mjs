// Types into the note editor and reports p50/p95 keystroke-to-paint from the Event Timing API
// (entries of 16 ms and more; a keystroke without an entry painted faster than that).
import { freshPage, launchBrowser } from '../../e2e/support/browser.js';
import { registerAccount } from '../../e2e/support/harness.js';
import { startService } from '../../e2e/support/service.js';
import { percentile } from '../support/figures.mjs';

const KEYSTROKES = Number(process.env.BENCH_KEYSTROKES || 120);

/** About 20,000 lines of mixed Markdown, just under the service's limit of a million characters. */
function bigNote() {
  const blocks = [
    (i) => `## Section ${i}\n`,
    (i) => `A paragraph with **bold**, *emphasis*, \`code\` and a [link](https://example.com/${i}).\n`,
    (i) => `- item ${i} of a list that goes on for a while to fill the line\n`,
    (i) => `> a quoted line number ${i} with some words after it\n`,
    (i) => '```\nconst x = ' + i + ';\n```\n',
    () => '\n',
  ];
  let text = '';
  for (let i = 0; text.length < 990_000; i += 1) text += blocks[i % blocks.length](i);
  return text;
}

async function measure(page, mode) {
  await page.getByRole('button', { name: mode === 'split' ? 'Split' : 'Edit' }).click({ timeout: 120000 });
  const field = page.getByLabel('Note content');
  await field.click();
  await field.evaluate((el) => el.setSelectionRange(0, 0));
  await page.evaluate(() => {
    window.__keys = new Map();
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) {
        if (!entry.interactionId || !['keydown', 'keypress', 'input'].includes(entry.name)) continue;
        window.__keys.set(entry.interactionId, Math.max(window.__keys.get(entry.interactionId) ?? 0, entry.duration));
      }
    }).observe({ type: 'event', durationThreshold: 16, buffered: false });
  });
  for (let i = 0; i < KEYSTROKES; i += 1) {
    await page.keyboard.type('x');
    await page.waitForTimeout(30);
  }
  await page.waitForTimeout(500);
  const slow = await page.evaluate(() => [...window.__keys.values()]);
  // Keystrokes that left no entry took less than 16 ms; they count as 0 below that line.
  const all = [...slow, ...Array(Math.max(0, KEYSTROKES - slow.length)).fill(0)].sort((a, b) => a - b);
  const shown = (v) => (v < 16 ? '<16' : String(Math.round(v)));
  return `p50 ${shown(percentile(all, 50))} ms, p95 ${shown(percentile(all, 95))} ms, max ${shown(all.at(-1))} ms`;
}

const service = await startService();
const browser = await launchBrowser();
try {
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
    const page = await freshPage(browser, { width: 1280, height: 800 });
    await page.addInitScript((value) => sessionStorage.setItem('wexly_token', value), account.token);
    await page.goto(`${service.origin}/notes?note=${note.id}`);
    await page.getByLabel('Note content').waitFor({ timeout: 60000 });
    for (const mode of ['edit', 'split']) {
      console.log(`${title} (${Math.round(content.length / 1024)} KiB), ${mode}: ${await measure(page, mode)}`);
    }
    await page.context().close();
  }
} finally {
  await browser.close();
  await service.stop();
}
