// Keystroke-to-paint from the Event Timing API: entries of 16 ms and more, the longest of a key's
// press and release; a keystroke that left no entry painted faster than that and counts as 0.
import { percentile } from './stats.mjs';

/**
 * How long each key is held down, and the pause after it. The automation's own press releases a key
 * at once; with the pause that typed about 25 keys a second, faster than anyone types, and about half
 * the keys came while the frame clock was still running for the key before, so their frames waited for
 * its next tick. Held as long as a quick typist holds a key, they come about 11 a second.
 * BENCH_KEY_HOLD_MS=0 types the old way, for comparison with figures taken before.
 */
const HOLD_MS = Number(process.env.BENCH_KEY_HOLD_MS ?? 50);
const PAUSE_MS = 30;

/**
 * Presses and releases one key (or chord, as `keyboard.press` takes it) the way a person does, and
 * waits before the next one.
 */
export async function pressKey(page, key) {
  await page.keyboard.press(key, { delay: HOLD_MS });
  await page.waitForTimeout(PAUSE_MS);
}

/** Said beside the figures, so that runs typed differently are not compared unawares. */
export const HOW_KEYS_ARE_PRESSED = HOLD_MS ? `each key held ${HOLD_MS} ms` : 'each key released at once';

/** BENCH_LATE_KEYS=1 also says when each late key came, to tell a steady cost from a passing one. */
const SAY_WHEN_LATE = Boolean(process.env.BENCH_LATE_KEYS);

/** Starts collecting the keystrokes' event entries in the page: the longest per key, and when it came. */
export function observeKeystrokes(page) {
  return page.evaluate(() => {
    const start = performance.now();
    const keys = new Map();
    window.__keys = keys;
    window.__keysStart = start;
    // When the last key came, so that the pace leaves out whatever the bench does after typing.
    window.__keysLast = start;
    if (!window.__keysPaced) addEventListener('keydown', () => (window.__keysLast = performance.now()), true);
    window.__keysPaced = true;
    window.__keysObserver?.disconnect();
    window.__keysObserver = new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) {
        if (!entry.interactionId || !['keydown', 'keypress', 'input', 'keyup'].includes(entry.name)) continue;
        // Keys pressed before, such as the ones that put the caret in place, may report only now.
        if (entry.startTime < start) continue;
        const seen = keys.get(entry.interactionId);
        if (seen && seen.duration >= entry.duration) continue;
        keys.set(entry.interactionId, { duration: entry.duration, at: (entry.startTime - start) / 1000 });
      }
    });
    window.__keysObserver.observe({ type: 'event', durationThreshold: 16, buffered: false });
  });
}

/** p50, p95 and the longest of `count` keystrokes since observeKeystrokes, as printed; `p95` as a number too. */
export async function keystrokeFigures(page, count) {
  await page.waitForTimeout(500);
  const { seconds, entries } = await page.evaluate(() => ({
    seconds: (window.__keysLast - window.__keysStart) / 1000,
    entries: [...window.__keys.values()],
  }));
  const fast = Array(Math.max(0, count - entries.length)).fill(0);
  const all = [...entries.map((entry) => entry.duration), ...fast].sort((a, b) => a - b);
  const shown = (v) => (v < 16 ? '<16' : String(Math.round(v)));
  const p95 = percentile(all, 95);
  const late = entries.filter((entry) => entry.duration > 16);
  const when = late.map((entry) => `${entry.at.toFixed(1)} s`).join(', ');
  return {
    p95,
    text:
      `p50 ${shown(percentile(all, 50))} ms, p95 ${shown(p95)} ms, max ${shown(all.at(-1))} ms, ${late.length} of ${all.length} over 16 ms, ${(count / seconds).toFixed(1)} keys a second` +
      (SAY_WHEN_LATE && late.length ? ` (at ${when})` : ''),
  };
}
