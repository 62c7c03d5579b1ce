// Records a Chromium trace of a page, with a sampled profile of its script beside it when
// BENCH_PROFILE is set; BENCH_TRACE_MORE adds trace categories.
import { PAGE_WORK_CATEGORIES } from '../notes/traceWork.mjs';

/** Starts both; `stop()` answers the raw trace and the profile (null without BENCH_PROFILE). */
export async function startRecording(browser, page, categories = []) {
  const profiler = process.env.BENCH_PROFILE ? await page.context().newCDPSession(page) : null;
  if (profiler) {
    await profiler.send('Profiler.enable');
    await profiler.send('Profiler.setSamplingInterval', { interval: 200 });
    await profiler.send('Profiler.start');
  }
  await browser.startTracing(page, {
    categories: [
      ...PAGE_WORK_CATEGORIES,
      ...categories,
      ...(process.env.BENCH_TRACE_MORE ?? '').split(',').filter(Boolean),
    ],
  });
  return {
    async stop() {
      const trace = await browser.stopTracing();
      const profile = profiler && (await profiler.send('Profiler.stop')).profile;
      return { trace, profile };
    },
  };
}
