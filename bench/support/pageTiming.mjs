// What a user feels in a page, recorded inside it: long tasks, when a mark's content was painted,
// and frame times from a requestAnimationFrame loop.

/** Installs the recorders before any of the page's own scripts run. */
export function installTiming(page) {
  return page.addInitScript(() => {
    const timing = { longTasks: [], painted: {}, frames: null };
    window.__benchTiming = timing;
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries())
        timing.longTasks.push({ start: entry.startTime, end: entry.startTime + entry.duration });
    }).observe({ type: 'longtask', buffered: true });
    // A mark is set when the content is committed; the frame after it is when the user sees it.
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) {
        requestAnimationFrame(() => setTimeout(() => (timing.painted[entry.name] ??= performance.now())));
      }
    }).observe({ type: 'mark', buffered: true });
  });
}

/**
 * Waits for `mark` to be painted and then for the main thread to stay free of long tasks for
 * `quietMs`; answers the painted time, the time the page became interactive (the end of the last
 * long task, when later than the paint) and the longest long task, all since navigation.
 */
export async function waitInteractive(page, mark, { quietMs = 1000, timeout = 120000 } = {}) {
  // Polled with plain evaluations: waiting with the automation's own in-page helper would compile
  // and run its script on the page's main thread in the middle of the opening being timed.
  const start = Date.now();
  while (!(await page.evaluate((name) => window.__benchTiming.painted[name] !== undefined, mark))) {
    if (Date.now() - start > timeout) throw new Error(`"${mark}" was not painted within ${timeout} ms`);
    await page.waitForTimeout(50);
  }
  for (;;) {
    const state = await page.evaluate((name) => {
      const { longTasks, painted } = window.__benchTiming;
      const lastEnd = longTasks.reduce((latest, task) => Math.max(latest, task.end), 0);
      const longest = longTasks.reduce((most, task) => Math.max(most, task.end - task.start), 0);
      return { painted: painted[name], lastEnd, longest, now: performance.now() };
    }, mark);
    if (state.now - Math.max(state.painted, state.lastEnd) >= quietMs) {
      return {
        painted: state.painted,
        interactive: Math.max(state.painted, state.lastEnd),
        longestTask: state.longest,
      };
    }
    await page.waitForTimeout(100);
  }
}

/** Starts recording the time between consecutive frames, from the frames' own timestamps. */
export function startFrames(page) {
  return page.evaluate(() => {
    const timing = window.__benchTiming;
    const frames = [];
    timing.frames = frames;
    let last = null;
    const tick = (now) => {
      if (timing.frames !== frames) return;
      if (last !== null) frames.push(now - last);
      last = now;
      requestAnimationFrame(tick);
    };
    requestAnimationFrame(tick);
  });
}

/** Stops the frame recorder; answers the frame times in milliseconds. */
export function stopFrames(page) {
  return page.evaluate(() => {
    const frames = window.__benchTiming.frames ?? [];
    window.__benchTiming.frames = null;
    return frames;
  });
}

/**
 * The page's main-thread CPU time so far, in milliseconds. Unlike wall-clock times it does not
 * grow while other programs hold the cores, so it compares runs on a busy machine.
 */
export async function mainThreadCpu(page) {
  page.cpuSession ??= await page.context().newCDPSession(page);
  await page.cpuSession.send('Performance.enable', { timeDomain: 'threadTicks' });
  const { metrics } = await page.cpuSession.send('Performance.getMetrics');
  return metrics.find((metric) => metric.name === 'TaskDuration').value * 1000;
}
