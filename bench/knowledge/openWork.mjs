// Reads a Chromium trace of a screen's opening: since navigation, the main thread's tasks of 8 ms
// and more with the work inside each, the workers' longer tasks, when the page's requests were sent
// and finished, and when the screen's mark was set.
import { cpuOf, label, MAIN, selfTimes, tasksOf, threadNames } from '../notes/traceWork.mjs';

const LONG_MS = 8;
const WORK_SHOWN = 4;

/** The tasks of `events` from `since` on of `LONG_MS` and more, each with its costliest work. */
function longTasks(events, since, until) {
  const lines = [];
  for (const task of tasksOf(events)) {
    if (task.ts < since || task.ts > until || (task.dur ?? 0) / 1000 < LONG_MS) continue;
    const inside = events.filter((e) => e.ts >= task.ts && e.ts < task.ts + task.dur);
    const work = [...selfTimes(inside)].sort((a, b) => b[1] - a[1]).slice(0, WORK_SHOWN);
    lines.push(
      `  at ${((task.ts - since) / 1000).toFixed(0).padStart(5)} ms: ${(task.dur / 1000).toFixed(1)} ms (CPU ${cpuOf(task).toFixed(1)}): ` +
        work.map(([name, ms]) => `${name} ${ms.toFixed(1)}`).join('; '),
    );
  }
  return lines;
}

/** The page's requests: when each was sent and when its answer had arrived whole, since navigation. */
function requests(events, pid, since) {
  const sent = new Map();
  const lines = [];
  for (const e of events) {
    if (e.pid !== pid && e.name !== 'ResourceFinish') continue;
    const data = e.args?.data;
    if (e.name === 'ResourceSendRequest' && e.ts >= since) sent.set(data.requestId, { url: data.url, ts: e.ts });
    if (e.name === 'ResourceFinish' && sent.has(data.requestId)) {
      const request = sent.get(data.requestId);
      const at = (ts) => ((ts - since) / 1000).toFixed(0).padStart(5);
      lines.push(`  ${at(request.ts)} → ${at(e.ts)} ms  ${new URL(request.url).pathname}`);
    }
  }
  return lines;
}

/** A printed summary of a trace of one opening that ends by setting the performance mark `mark`. */
export function openingSummary(trace, mark) {
  const events = Array.isArray(trace) ? trace : trace.traceEvents;
  const threads = threadNames(events);
  const drawn = events.find((e) => e.name === mark && e.cat.includes('blink.user_timing'));
  if (!drawn) return `no ${mark} mark in the trace`;
  const pid = drawn.pid;
  // The mark's own time is counted from the page's navigation.
  const navigation = drawn.ts - drawn.args.data.startTime * 1000;
  const until = drawn.ts + 300_000;
  const of = (name) => events.filter((e) => e.pid === pid && (threads.get(`${e.pid}:${e.tid}`) ?? '').startsWith(name));
  const lines = [`${mark} set at ${((drawn.ts - navigation) / 1000).toFixed(0)} ms; main thread:`];
  lines.push(...longTasks(of(MAIN), navigation, until));
  lines.push('workers:', ...longTasks(of('DedicatedWorker'), navigation, until));
  lines.push('requests:', ...requests(events, pid, navigation));
  const paints = events
    .filter((e) => e.pid === pid && ['firstContentfulPaint', 'largestContentfulPaint::Candidate'].includes(e.name))
    .map((e) => `${e.name} ${((e.ts - navigation) / 1000).toFixed(0)}`);
  lines.push(`paints: ${paints.join(', ')}`);
  return lines.join('\n');
}
