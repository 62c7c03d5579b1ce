// What the main thread does while a large board opens: opens it cold under a Chromium trace and
// prints each long task with its main-thread work by kind (script, style, layout, paint) and, from
// a sampled profile, the functions its script time went to. Given several built clients, opens
// them in turn (A, B, A, B) against one service each, so that a busy machine slows both alike.
// node bench/tasks/openTrace.mjs   (BENCH_TRACE_CARDS, default 10000; BENCH_TRACE_RUNS, default 2;
// BENCH_TRACE_DISTS=dirA,dirB, default the built client; BENCH_TRACE_FILE keeps the last trace;
// BENCH_PROFILE=1 adds the sampled profile (BENCH_PROFILE_FILE keeps it), whose function names read
// best on a build without minifying; BENCH_TRACE_MORE adds trace categories)
import { writeFile } from 'node:fs/promises';
import os from 'node:os';
import { launchBrowser } from '../../e2e/support/browser.js';
import { registerAccount, signedInPage } from '../../e2e/support/harness.js';
import { distDir } from '../../e2e/support/paths.js';
import { seedBoard } from '../../e2e/support/seedBoard.js';
import { startService } from '../../e2e/support/service.js';
import { cpuOf, MAIN, selfTimes, tasksOf, threadNames } from '../notes/traceWork.mjs';
import { installTiming, mainThreadCpu, waitInteractive } from '../support/pageTiming.mjs';
import { startRecording } from '../support/traceRecording.mjs';

const DRAWN_MARK = 'tasks-board-drawn';
const CARDS = Number(process.env.BENCH_TRACE_CARDS || 10000);
const RUNS = Number(process.env.BENCH_TRACE_RUNS || 2);
// Tasks shown: long ones, and those whose CPU time alone would make a long task on a quiet machine.
const LONG_TASK_MS = 50;
const BUSY_TASK_CPU_MS = 15;
const dists = process.env.BENCH_TRACE_DISTS?.split(',') ?? [distDir];

/** The renderer that drew the board: the one whose main thread set the drawn mark. */
function drawnMark(events, threads) {
  return events.find((e) => e.name === DRAWN_MARK && threads.get(`${e.pid}:${e.tid}`) === MAIN);
}

/** The sampled script time inside [from, to), by function, in ms, top `count`. */
function scriptIn(profile, from, to, count) {
  if (!profile) return [];
  const byId = new Map(profile.nodes.map((node) => [node.id, node]));
  const self = new Map();
  let at = profile.startTime;
  profile.samples.forEach((id, i) => {
    at += profile.timeDeltas[i];
    if (at < from || at >= to) return;
    const frame = byId.get(id).callFrame;
    const name = `${frame.functionName || '(anonymous)'} ${frame.url.split('/').pop()}:${frame.lineNumber + 1}`;
    self.set(name, (self.get(name) ?? 0) + (profile.timeDeltas[i + 1] ?? 0) / 1000);
  });
  return [...self].sort((a, b) => b[1] - a[1]).slice(0, count);
}

function longTaskReport(trace, profile) {
  const events = trace.traceEvents;
  const threads = threadNames(events);
  const mark = drawnMark(events, threads);
  if (!mark) return ['  the drawn mark is not in the trace'];
  const main = events.filter((e) => e.pid === mark.pid && threads.get(`${e.pid}:${e.tid}`) === MAIN);
  const lines = [];
  for (const task of tasksOf(main).filter((t) => t.dur / 1000 > LONG_TASK_MS || cpuOf(t) > BUSY_TASK_CPU_MS)) {
    const end = task.ts + task.dur;
    const inside = main.filter((e) => e.ts >= task.ts && e.ts < end);
    const at = ((task.ts - mark.ts) / 1000).toFixed(0);
    lines.push(
      `  task at ${at} ms from the drawn mark: ${(task.dur / 1000).toFixed(1)} ms wall, ${cpuOf(task).toFixed(1)} ms CPU`,
    );
    for (const [name, ms] of [...selfTimes(inside)].sort((a, b) => b[1] - a[1]).slice(0, 8))
      if (ms >= 1) lines.push(`    ${ms.toFixed(1).padStart(6)}  ${name}`);
    for (const [name, ms] of scriptIn(profile, task.ts, end, Number(process.env.BENCH_PROFILE_TOP || 10)))
      if (ms >= 1) lines.push(`      script ${ms.toFixed(1).padStart(6)}  ${name}`);
  }
  return lines;
}

async function openOnce(browser, service, token) {
  const page = await signedInPage(browser, token, { width: 1280, height: 800 });
  try {
    await installTiming(page);
    await page.goto(`${service.origin}/wexly.svg`);
    const cpuBefore = await mainThreadCpu(page);
    const recording = await startRecording(browser, page, ['blink.user_timing']);
    await page.goto(`${service.origin}/tasks`);
    const open = await waitInteractive(page, DRAWN_MARK);
    const cpu = (await mainThreadCpu(page)) - cpuBefore;
    const { trace: raw, profile } = await recording.stop();
    if (process.env.BENCH_TRACE_FILE) await writeFile(process.env.BENCH_TRACE_FILE, raw);
    if (profile && process.env.BENCH_PROFILE_FILE)
      await writeFile(process.env.BENCH_PROFILE_FILE, JSON.stringify(profile));
    const head = `painted ${open.painted.toFixed(0)} ms, interactive ${open.interactive.toFixed(0)} ms, longest task ${open.longestTask.toFixed(0)} ms, main-thread CPU ${cpu.toFixed(0)} ms (load ${os.loadavg()[0].toFixed(1)})`;
    return [head, ...longTaskReport(JSON.parse(raw.toString()), profile)].join('\n');
  } finally {
    await page.context().close();
  }
}

const services = [];
const browser = await launchBrowser();
try {
  for (const distDir of dists) services.push(await startService({ distDir }));
  const tokens = await Promise.all(
    services.map(async (service) => {
      const account = await registerAccount(service, { tag: `bench-board-trace-${CARDS}` });
      await seedBoard(service, account.token, CARDS);
      return account.token;
    }),
  );
  for (let run = 1; run <= RUNS; run += 1) {
    for (const [index, service] of services.entries()) {
      console.log(`${dists[index]}, open ${run} of a board of ${CARDS} cards:`);
      console.log(await openOnce(browser, service, tokens[index]));
    }
  }
} finally {
  await browser.close();
  for (const service of services) await service.stop();
}
