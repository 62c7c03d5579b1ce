// Keystroke-to-paint from the Event Timing API: entries of 16 ms and more, the longest per keystroke;
// a keystroke that left no entry painted faster than that and counts as 0.
import { percentile } from './stats.mjs';

/** Starts collecting the keystrokes' event entries in the page. */
export function observeKeystrokes(page) {
  return page.evaluate(() => {
    window.__keys = new Map();
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) {
        if (!entry.interactionId || !['keydown', 'keypress', 'input'].includes(entry.name)) continue;
        window.__keys.set(entry.interactionId, Math.max(window.__keys.get(entry.interactionId) ?? 0, entry.duration));
      }
    }).observe({ type: 'event', durationThreshold: 16, buffered: false });
  });
}

/** p50, p95 and the longest of `count` keystrokes since observeKeystrokes, as printed; `p95` as a number too. */
export async function keystrokeFigures(page, count) {
  await page.waitForTimeout(500);
  const slow = await page.evaluate(() => [...window.__keys.values()]);
  const all = [...slow, ...Array(Math.max(0, count - slow.length)).fill(0)].sort((a, b) => a - b);
  const shown = (v) => (v < 16 ? '<16' : String(Math.round(v)));
  const p95 = percentile(all, 95);
  const late = all.filter((v) => v > 16).length;
  return {
    p95,
    text: `p50 ${shown(percentile(all, 50))} ms, p95 ${shown(p95)} ms, max ${shown(all.at(-1))} ms, ${late} of ${all.length} over 16 ms`,
  };
}
