// Reads a Chromium trace of typing into a page: each key press's latency as Chromium recorded it,
// in stages; the main thread's CPU time per keystroke before and after its frame; the renderer's
// CPU time per thread; and the main thread's own (self) CPU time by kind of work.
import { percentile } from '../support/stats.mjs';

export const MAIN = 'CrRendererMain';
/** The trace categories that show the page's tasks and the script and rendering inside them. */
export const PAGE_WORK_CATEGORIES = [
  'devtools.timeline',
  'disabled-by-default-devtools.timeline',
  'toplevel',
  'v8.execute',
];
export const cpuOf = (e) => (e.tdur ?? e.dur ?? 0) / 1000;

export function threadNames(events) {
  return new Map(
    events.filter((e) => e.ph === 'M' && e.name === 'thread_name').map((e) => [`${e.pid}:${e.tid}`, e.args.name]),
  );
}

/** The renderer whose main thread handled the keystrokes: the one with the most key events. */
function typingRenderer(events, threads) {
  const keys = new Map();
  for (const e of events) {
    if (e.name !== 'EventDispatch' || e.args?.data?.type !== 'keydown') continue;
    if (threads.get(`${e.pid}:${e.tid}`) === MAIN) keys.set(e.pid, (keys.get(e.pid) ?? 0) + 1);
  }
  return [...keys.entries()].sort((a, b) => b[1] - a[1])[0]?.[0];
}

/** The outermost complete events of one thread, in order: its tasks. */
export function tasksOf(events) {
  const sorted = events.filter((e) => e.ph === 'X').sort((a, b) => a.ts - b.ts || b.dur - a.dur);
  const tasks = [];
  for (const e of sorted) if (!tasks.length || e.ts >= tasks.at(-1).ts + tasks.at(-1).dur) tasks.push(e);
  return tasks;
}

/** What a piece of work is called in the summary: events by type, script by function and place. */
export function label(event) {
  const data = event.args?.data ?? {};
  if (event.name === 'EventDispatch') return `EventDispatch ${data.type}`;
  if (event.name === 'FunctionCall') {
    const where = (data.url || '').split('/').pop();
    return `FunctionCall ${data.functionName || '(anonymous)'} ${where}:${data.lineNumber ?? ''}`;
  }
  return event.name;
}

/** Complete events of one thread, nested by time, with their self CPU time. */
export function selfTimes(events) {
  const sorted = events
    .filter((e) => e.ph === 'X')
    .map((e) => ({ e, end: e.ts + (e.dur ?? 0), cpu: cpuOf(e), children: 0 }))
    .sort((a, b) => a.e.ts - b.e.ts || b.end - a.end);
  const stack = [];
  const totals = new Map();
  const close = (node) => {
    const name = label(node.e);
    totals.set(name, (totals.get(name) ?? 0) + node.cpu - node.children);
  };
  for (const node of sorted) {
    while (stack.length && stack.at(-1).end <= node.e.ts) close(stack.pop());
    if (stack.length) stack.at(-1).children += node.cpu;
    stack.push(node);
  }
  while (stack.length) close(stack.pop());
  return totals;
}

/**
 * Per keystroke, the main thread's CPU time from the key's own task to the end of the frame that
 * follows it (what delays its paint), and from then to the next key's task (what follows the paint).
 */
function keystrokeSpans(main) {
  const tasks = tasksOf(main);
  const keyTasks = main
    .filter((e) => e.name === 'EventDispatch' && e.args?.data?.type === 'keydown')
    .map((key) => tasks.findLast((task) => task.ts <= key.ts));
  const commits = main.filter((e) => e.name === 'Commit').map((e) => e.ts);
  const spans = [];
  keyTasks.forEach((keyTask, i) => {
    const next = keyTasks[i + 1]?.ts ?? Infinity;
    const commit = commits.find((ts) => ts > keyTask.ts);
    if (commit === undefined || commit > next) return;
    const span = { toPaint: 0, afterPaint: 0 };
    for (const task of tasks) {
      if (task.ts < keyTask.ts || task.ts >= next) continue;
      span[task.ts <= commit ? 'toPaint' : 'afterPaint'] += cpuOf(task);
    }
    spans.push(span);
  });
  return spans;
}

/**
 * Chromium's own record of each key press, from the moment the key was made to the moment its
 * frame was shown, to the microsecond and in stages (main-thread processing, waiting for and
 * making the frame, raster, display).
 */
function keyLatencies(events) {
  const marks = events
    .filter((e) => (e.ph === 'b' || e.ph === 'e') && e.id2 && /\binput\b/.test(e.cat))
    .sort((a, b) => a.ts - b.ts);
  const begun = new Map();
  const open = new Map();
  const done = [];
  for (const e of marks) {
    const id = `${e.pid}:${e.id2.local}`;
    if (e.ph === 'b') {
      begun.set(`${id}:${e.name}`, e.ts);
      if (e.name === 'EventLatency') open.set(id, { type: e.args?.event_latency?.event_type, stages: {} });
      continue;
    }
    const start = begun.get(`${id}:${e.name}`);
    const latency = open.get(id);
    if (start === undefined || !latency) continue;
    begun.delete(`${id}:${e.name}`);
    const ms = (e.ts - start) / 1000;
    if (e.name !== 'EventLatency') latency.stages[e.name] = ms;
    else {
      open.delete(id);
      if (latency.type === 'KEY_PRESSED') done.push({ total: ms, stages: latency.stages });
    }
  }
  return done;
}

function spread(values) {
  const sorted = [...values].sort((a, b) => a - b);
  const at = (p) => percentile(sorted, p).toFixed(1);
  return `p50 ${at(50)}, p95 ${at(95)}`;
}

/** The stages worth reading: where the main thread and the frame's making spend a key press. */
const STAGES = [
  'RendererMainProcessing',
  'RendererMainFinishedToCommit',
  'EndCommitToActivation',
  'SubmitCompositorFrameToPresentationCompositorFrame',
];

/** A printed summary of a trace of `keystrokes` keys typed. */
export function typingSummary(trace, keystrokes) {
  const events = Array.isArray(trace) ? trace : trace.traceEvents;
  const threads = threadNames(events);
  const pid = typingRenderer(events, threads);
  if (pid === undefined) return 'no keystrokes in the trace';
  const main = events.filter((e) => e.pid === pid && threads.get(`${e.pid}:${e.tid}`) === MAIN);
  const perKey = (ms) => (ms / keystrokes).toFixed(2).padStart(7);
  const lines = [];

  const latencies = keyLatencies(events);
  lines.push(`key press to frame shown, ms (${latencies.length} keys): ${spread(latencies.map((l) => l.total))}`);
  for (const stage of STAGES) {
    const values = latencies.map((l) => l.stages[stage]).filter((v) => v !== undefined);
    if (values.length) lines.push(`  ${stage}: ${spread(values)}`);
  }
  const spans = keystrokeSpans(main);
  lines.push(`main-thread CPU per keystroke, ms: to its frame ${spread(spans.map((s) => s.toPaint))}`);
  lines.push(`  after its frame ${spread(spans.map((s) => s.afterPaint))}`);

  const byThread = new Map();
  const perThread = new Map();
  for (const e of events) {
    if (e.pid !== pid) continue;
    if (!perThread.has(e.tid)) perThread.set(e.tid, []);
    perThread.get(e.tid).push(e);
  }
  for (const [tid, list] of perThread) {
    const name = (threads.get(`${pid}:${tid}`) ?? String(tid)).replace(/\d+$/, '');
    const cpu = tasksOf(list).reduce((sum, task) => sum + cpuOf(task), 0);
    byThread.set(name, (byThread.get(name) ?? 0) + cpu);
  }
  lines.push('renderer CPU per keystroke over the whole trace, ms, by thread:');
  for (const [name, ms] of [...byThread].sort((a, b) => b[1] - a[1]).slice(0, 5)) lines.push(`${perKey(ms)}  ${name}`);

  lines.push('main thread self CPU per keystroke, ms, by work (top 20):');
  for (const [name, ms] of [...selfTimes(main)].sort((a, b) => b[1] - a[1]).slice(0, 20)) {
    lines.push(`${perKey(ms)}  ${name}`);
  }
  return lines.join('\n');
}

/** A sampled script profile's self time by function, in ms per keystroke (top 30). */
export function scriptWork(profile, keystrokes) {
  const byId = new Map(profile.nodes.map((node) => [node.id, node]));
  const self = new Map();
  profile.samples.forEach((id, i) => {
    const frame = byId.get(id).callFrame;
    const name = `${frame.functionName || '(anonymous)'} ${frame.url.split('/').pop()}:${frame.lineNumber + 1}`;
    self.set(name, (self.get(name) ?? 0) + (profile.timeDeltas[i + 1] ?? 0) / 1000);
  });
  const lines = ['script self time per keystroke, ms, by function (top 30):'];
  for (const [name, ms] of [...self].sort((a, b) => b[1] - a[1]).slice(0, 30)) {
    lines.push(`${(ms / keystrokes).toFixed(2).padStart(7)}  ${name}`);
  }
  return lines.join('\n');
}
