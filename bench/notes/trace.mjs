// Where a keystroke's time goes in the note editor with the long note open: types into it under a
// Chromium trace and prints the page's main-thread CPU time per keystroke, split by kind of work,
// with the other threads' CPU time beside it. CPU time, unlike the time to the next paint, holds
// steady on a busy machine, so it shows what a change saves.
// node bench/notes/trace.mjs [edit|split]   (BENCH_KEYSTROKES, default 120; BENCH_TRACE_FILE keeps the
// trace; BENCH_PROFILE=1 adds a sampled profile of the page's script, best read on a build without
// minifying, pointed to by WEXLY_DIST_DIR)
import { writeFile } from 'node:fs/promises';
import { launchBrowser } from '../../e2e/support/browser.js';
import { registerAccount, signedInPage } from '../../e2e/support/harness.js';
import { startService } from '../../e2e/support/service.js';
import { HOW_KEYS_ARE_PRESSED, keystrokeFigures, observeKeystrokes, pressKey } from '../support/keystrokes.mjs';
import { bigNote } from './bigNote.mjs';
import { startRecording } from '../support/traceRecording.mjs';
import { scriptWork, typingSummary } from './traceWork.mjs';

const KEYSTROKES = Number(process.env.BENCH_KEYSTROKES || 120);
const mode = process.argv[2] || 'edit';

const service = await startService();
const browser = await launchBrowser();
try {
  const account = await registerAccount(service, { tag: 'bench-notes-trace' });
  const note = await service.api('/api/notes', {
    token: account.token,
    method: 'POST',
    body: { title: 'Big note', content: bigNote(), is_pinned: false },
  });
  const page = await signedInPage(browser, account.token, { width: 1280, height: 800 });
  await page.goto(`${service.origin}/notes?note=${note.id}`);
  await page.getByLabel('Note content').waitFor({ timeout: 60000 });
  await page.getByRole('button', { name: mode === 'split' ? 'Split' : 'Edit' }).click({ timeout: 120000 });
  await page.getByLabel('Note content').click();
  await page.keyboard.press('Control+Home');
  await page.waitForTimeout(1500);
  await observeKeystrokes(page);
  const recording = await startRecording(browser, page, ['cc', 'input', 'benchmark', 'latencyInfo']);
  for (let i = 0; i < KEYSTROKES; i += 1) {
    await pressKey(page, 'x');
  }
  // The last keystroke's deferred work (word count, autosave) lands inside the trace too.
  await page.waitForTimeout(1500);
  const { trace, profile } = await recording.stop();
  if (process.env.BENCH_TRACE_FILE) await writeFile(process.env.BENCH_TRACE_FILE, trace);
  console.log(`${mode}, ${HOW_KEYS_ARE_PRESSED}: ${(await keystrokeFigures(page, KEYSTROKES)).text}`);
  console.log(typingSummary(JSON.parse(trace.toString()), KEYSTROKES));
  if (profile) console.log(scriptWork(profile, KEYSTROKES));
  await page.context().close();
} finally {
  await browser.close();
  await service.stop();
}
