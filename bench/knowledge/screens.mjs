// Opens the knowledge base and the analytics screen of a workspace of 5,000 documents and 10,000
// tasks in headless Chromium against the real service, beside a small workspace in the same run:
// when each screen's figures are painted, and keystroke-to-paint while typing in the knowledge search.
import os from 'node:os';
import { freshPage, launchBrowser } from '../../e2e/support/browser.js';
import { registerAccount, signedInPage } from '../../e2e/support/harness.js';
import { seedBoard } from '../../e2e/support/seedBoard.js';
import { seedDocuments } from '../../e2e/support/seedDocuments.js';
import { startService } from '../../e2e/support/service.js';
import { HOW_KEYS_ARE_PRESSED, keystrokeFigures, observeKeystrokes, pressKey } from '../support/keystrokes.mjs';
import { installTiming, mainThreadCpu, waitInteractive } from '../support/pageTiming.mjs';
import { ms } from '../support/stats.mjs';

const VIEWPORT = { width: 1280, height: 800 };
// Enough keys that a few late frames more or less do not move the p95 by a whole step of 8 ms.
const KEYSTROKES = Number(process.env.BENCH_KEYSTROKES || 300);
const OPEN_TARGET_MS = 1000;
const KEYSTROKE_TARGET_MS = 16;
const WORKSPACES = [
  { documents: 20, tasks: 30, targets: false },
  { documents: 5000, tasks: 10000, targets: true },
];
const SCREENS = [
  // The library draws its figures first and its grid of cards once every document has arrived.
  { path: '/knowledge', mark: 'knowledge-drawn', name: 'knowledge base', later: 'knowledge-grid-drawn' },
  { path: '/analytics', mark: 'analytics-drawn', name: 'analytics' },
];
// Typed and erased in turn, so that the grid swings between many documents and few.
const TYPED = ['release', 'Backspace', 'api', 'Backspace', 'document 4', 'Backspace'];

const met = (ok) => (ok ? 'met' : 'MISSED');

async function openScreen(browser, service, token, screen) {
  const page = await signedInPage(browser, token, VIEWPORT);
  await installTiming(page);
  // A first page of the same origin, so that the screen opens in the renderer whose CPU time is counted.
  await page.goto(`${service.origin}/wexly.svg`);
  const cpuBefore = await mainThreadCpu(page);
  await page.goto(`${service.origin}${screen.path}`);
  const open = await waitInteractive(page, screen.mark);
  open.cpu = (await mainThreadCpu(page)) - cpuBefore;
  if (screen.later) open.later = await page.evaluate((mark) => window.__benchTiming.painted[mark], screen.later);
  return { page, open };
}

const SEARCH_PLACEHOLDER = 'Search documents, tags...';

/** Keys typed one at a time at a quick typist's pace; a word is erased key by key as typed. */
async function typeInSearch(page) {
  const field = page.getByPlaceholder(SEARCH_PLACEHOLDER);
  await field.click();
  await observeKeystrokes(page);
  let typed = 0;
  let length = 0;
  for (let round = 0; typed < KEYSTROKES; round += 1) {
    const step = TYPED[round % TYPED.length];
    const keys = step === 'Backspace' ? Array(length).fill('Backspace') : [...step];
    for (const key of keys) {
      if (typed === KEYSTROKES) break;
      await pressKey(page, key);
      length += key === 'Backspace' ? -1 : 1;
      typed += 1;
    }
  }
  return keystrokeFigures(page, typed);
}

/** The same keys typed into a bare one-line field on an empty page: what no screen can beat here. */
async function typeInBareField(browser) {
  const page = await freshPage(browser, VIEWPORT);
  try {
    await page.setContent(`<input placeholder="${SEARCH_PLACEHOLDER}" style="width:300px">`);
    return `typing in a bare one-line field (${KEYSTROKES} keys): ${(await typeInSearch(page)).text}`;
  } finally {
    await page.context().close();
  }
}

async function measureWorkspace(browser, service, { documents, tasks, targets }) {
  const account = await registerAccount(service, { tag: `bench-knowledge-${documents}` });
  const seedStart = Date.now();
  await Promise.all([seedDocuments(service, account.token, documents), seedBoard(service, account.token, tasks)]);
  const lines = [
    `Workspace of ${documents.toLocaleString('en-US')} documents and ${tasks.toLocaleString('en-US')} tasks (seeded in ${((Date.now() - seedStart) / 1000).toFixed(1)} s):`,
  ];
  for (const screen of SCREENS) {
    const { page, open } = await openScreen(browser, service, account.token, screen);
    try {
      let line = `  ${screen.name}: figures painted ${ms(open.painted)}${open.later === undefined ? '' : `, cards painted ${ms(open.later)}`}, interactive ${ms(open.interactive)}, longest task ${ms(open.longestTask)}, main-thread CPU ${ms(open.cpu)}`;
      if (targets) line += `; within ${OPEN_TARGET_MS} ms ${met(open.painted <= OPEN_TARGET_MS)}`;
      lines.push(line);
      if (screen.path === '/knowledge') {
        const keys = await typeInSearch(page);
        let typing = `  typing in the search (${KEYSTROKES} keys): ${keys.text}`;
        if (targets) typing += `; p95 at most ${KEYSTROKE_TARGET_MS} ms ${met(keys.p95 <= KEYSTROKE_TARGET_MS)}`;
        lines.push(typing);
      }
    } finally {
      await page.context().close();
    }
  }
  return lines.join('\n');
}

const service = await startService();
const browser = await launchBrowser();
try {
  // Other work on the machine slows every figure alike; the small workspace shows by how much.
  console.log(
    `load average ${os.loadavg()[0].toFixed(1)} on ${os.cpus().length} cores; keys typed ${HOW_KEYS_ARE_PRESSED}`,
  );
  for (const workspace of WORKSPACES) console.log(await measureWorkspace(browser, service, workspace));
  console.log(`Floor: ${await typeInBareField(browser)}`);
} finally {
  await browser.close();
  await service.stop();
}
