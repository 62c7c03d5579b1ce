// Opens task boards of growing size in headless Chromium against the real service and drags a card
// across the columns: time to interactive, the frame times of the drag and the longest frames,
// each board beside a small one measured in the same run.
import os from 'node:os';
import { freshPage, launchBrowser } from '../../e2e/support/browser.js';
import { registerAccount, signedInPage } from '../../e2e/support/harness.js';
import { startService } from '../../e2e/support/service.js';
import { installTiming, mainThreadCpu, startFrames, stopFrames, waitInteractive } from '../support/pageTiming.mjs';
import { ms, percentile } from '../support/stats.mjs';
import { seedBoard } from '../../e2e/support/seedBoard.js';

const DRAWN_MARK = 'tasks-board-drawn';
const VIEWPORT = { width: 1280, height: 800 };
// A hand crosses the board in about three seconds, moving the pointer once a frame.
const DRAG_STEPS = Number(process.env.BENCH_DRAG_STEPS || 180);
const FRAME_MS = 1000 / 60;
const FRAME_JITTER_MS = 0.2;

const BOARDS = [
  { cards: 30, targets: null },
  { cards: 2000, targets: { interactiveMs: 1000, p95FrameMs: 16.7 } },
  { cards: 10000, targets: { longestFrameMs: 100 } },
];
// BENCH_TASK_BOARDS=30,2000 measures only those boards.
const chosen = process.env.BENCH_TASK_BOARDS?.split(',').map(Number);

const pause = (millis) => new Promise((resolve) => setTimeout(resolve, millis));

async function until(check, what, timeoutMs = 30000) {
  for (const start = Date.now(); Date.now() - start < timeoutMs; await pause(100)) if (await check()) return;
  throw new Error(`never happened: ${what}`);
}

/** Moves the pointer from `start` to `end` in DRAG_STEPS moves, one a frame. */
async function movePointer(page, start, end) {
  for (let step = 1; step <= DRAG_STEPS; step += 1) {
    const t = step / DRAG_STEPS;
    await page.mouse.move(start.x + (end.x - start.x) * t, start.y + (end.y - start.y) * t);
    await pause(FRAME_MS);
  }
}

/**
 * The floor beneath every board: the frame times of a blank page while the pointer crosses it the
 * same way. A drag cannot be smoother than this in this browser on this machine.
 */
async function blankPageFrames(browser) {
  const page = await freshPage(browser, VIEWPORT);
  try {
    await installTiming(page);
    await page.goto('data:text/html,<main style="height:100vh"></main>');
    await startFrames(page);
    await page.mouse.move(100, 200);
    await page.mouse.down();
    await movePointer(page, { x: 100, y: 200 }, { x: 1100, y: 320 });
    await page.mouse.up();
    const frames = frameFigures(await stopFrames(page));
    return `Blank page, the same pointer path: ${frames.count} frames, p95 ${ms(frames.p95)}, longest ${ms(frames.longest)}`;
  } finally {
    await page.context().close();
  }
}

/** Drags the first card of "On Deck" over "In Progress" to "Done" at a frame's pace; answers its id. */
async function dragAcross(page, columns) {
  const card = page.getByRole('region', { name: 'On Deck' }).locator('[data-task-id]').first();
  const id = await card.getAttribute('data-task-id');
  const from = await card.boundingBox();
  const to = await page.getByTestId(`drop-${columns.Done}`).boundingBox();
  const start = { x: from.x + from.width / 2, y: from.y + from.height / 2 };
  const end = { x: to.x + to.width / 2, y: Math.min(to.y + to.height - 40, start.y + 120) };
  await page.mouse.move(start.x, start.y);
  await page.mouse.down();
  await page.mouse.move(start.x + 12, start.y, { steps: 3 });
  await movePointer(page, { x: start.x + 12, y: start.y }, end);
  await page.mouse.up();
  // The overlay's glide to the card's place.
  await pause(400);
  return id;
}

function frameFigures(frames) {
  const sorted = [...frames].sort((a, b) => a - b);
  return { count: sorted.length, p95: percentile(sorted, 95), longest: sorted.at(-1) };
}

async function measureBoard(browser, service, { cards, targets }) {
  const account = await registerAccount(service, { tag: `bench-board-${cards}` });
  const seedStart = Date.now();
  const columns = await seedBoard(service, account.token, cards);
  const seeded = Date.now() - seedStart;

  const page = await signedInPage(browser, account.token, VIEWPORT);
  let open;
  let drag;
  try {
    await installTiming(page);
    // A first page of the same origin, so that the board opens in the renderer whose CPU time is counted.
    await page.goto(`${service.origin}/wexly.svg`);
    const cpuBefore = await mainThreadCpu(page);
    await page.goto(`${service.origin}/tasks`);
    open = await waitInteractive(page, DRAWN_MARK);
    open.cpu = (await mainThreadCpu(page)) - cpuBefore;
    const cpuBeforeDrag = await mainThreadCpu(page);
    await startFrames(page);
    const id = await dragAcross(page, columns);
    drag = frameFigures(await stopFrames(page));
    drag.cpuPerMove = ((await mainThreadCpu(page)) - cpuBeforeDrag) / DRAG_STEPS;
    await until(
      async () => (await service.api(`/api/tasks/${id}`, { token: account.token })).column_id === columns.Done,
      'the dropped card reached "Done" on the service',
    );
  } finally {
    await page.context().close();
  }

  const lines = [
    `Board of ${cards.toLocaleString('en-US')} cards (seeded in ${(seeded / 1000).toFixed(1)} s):`,
    `  open: painted ${ms(open.painted)}, interactive ${ms(open.interactive)}, longest task ${ms(open.longestTask)}; main-thread CPU ${ms(open.cpu)}`,
    `  drag across the columns: ${drag.count} frames, p95 ${ms(drag.p95)}, longest ${ms(drag.longest)}; main-thread CPU ${ms(drag.cpuPerMove)} per pointer move; the move reached the service`,
  ];
  if (targets) lines.push(`  targets: ${verdicts(targets, open, drag).join('; ')}`);
  return lines.join('\n');
}

function verdicts(targets, open, drag) {
  const met = (ok) => (ok ? 'met' : 'MISSED');
  const out = [];
  if (targets.interactiveMs)
    out.push(`interactive within ${targets.interactiveMs} ms ${met(open.interactive <= targets.interactiveMs)}`);
  // Frame timestamps of a 60 Hz display land on 16.6 or 16.8 ms; both are one frame.
  if (targets.p95FrameMs)
    out.push(`drag p95 at most ${targets.p95FrameMs} ms ${met(drag.p95 <= targets.p95FrameMs + FRAME_JITTER_MS)}`);
  if (targets.longestFrameMs) {
    const longest = Math.max(open.longestTask, drag.longest);
    out.push(`no frame or task over ${targets.longestFrameMs} ms ${met(longest <= targets.longestFrameMs)}`);
  }
  return out;
}

const service = await startService();
const browser = await launchBrowser();
try {
  // Other work on the machine slows every figure alike; the small board shows by how much.
  console.log(`load average ${os.loadavg()[0].toFixed(1)} on ${os.cpus().length} cores`);
  console.log(await blankPageFrames(browser));
  for (const board of BOARDS.filter(({ cards }) => !chosen || chosen.includes(cards))) {
    try {
      console.log(await measureBoard(browser, service, board));
    } catch (error) {
      console.log(
        `Board of ${board.cards.toLocaleString('en-US')} cards: not measured: ${error.message.split('\n')[0]}`,
      );
    }
  }
} finally {
  await browser.close();
  await service.stop();
}
