// Where the time goes while the knowledge base of 5,000 documents opens: traces cold opens in
// headless Chromium and prints, since navigation, the page's main-thread tasks of 8 ms and more
// (each with its costliest kinds of work), the worker's, the listing's arrival and the paint of the
// screen's content. With two builds (WEXLY_DIST_DIR and BENCH_OTHER_DIST) the opens alternate
// between them, each build served by a service of its own holding the same documents.
// node bench/knowledge/openTrace.mjs   (BENCH_OPENS, default 3; BENCH_DOCUMENTS, default 5000;
// BENCH_TRACE_FILE keeps the last trace)
import { writeFile } from 'node:fs/promises';
import os from 'node:os';
import { launchBrowser } from '../../e2e/support/browser.js';
import { registerAccount, signedInPage } from '../../e2e/support/harness.js';
import { distDir } from '../../e2e/support/paths.js';
import { seedDocuments } from '../../e2e/support/seedDocuments.js';
import { startService } from '../../e2e/support/service.js';
import { installTiming, waitInteractive } from '../support/pageTiming.mjs';
import { startRecording } from '../support/traceRecording.mjs';
import { openingSummary } from './openWork.mjs';

const OPENS = Number(process.env.BENCH_OPENS || 3);
const DOCUMENTS = Number(process.env.BENCH_DOCUMENTS || 5000);
const builds = [distDir, process.env.BENCH_OTHER_DIST].filter(Boolean);

async function openTraced(browser, service, token) {
  const page = await signedInPage(browser, token, { width: 1280, height: 800 });
  await installTiming(page);
  await page.goto(`${service.origin}/wexly.svg`);
  const recording = await startRecording(browser, page, ['blink.user_timing', 'loading']);
  await page.goto(`${service.origin}/knowledge`);
  const open = await waitInteractive(page, 'knowledge-drawn');
  const { trace } = await recording.stop();
  await page.context().close();
  return { open, trace };
}

const browser = await launchBrowser();
const services = [];
try {
  for (const dist of builds) services.push({ dist, service: await startService({ distDir: dist }) });
  await Promise.all(
    services.map(async (entry) => {
      entry.account = await registerAccount(entry.service, { tag: 'bench-knowledge-trace' });
      await seedDocuments(entry.service, entry.account.token, DOCUMENTS);
    }),
  );
  for (let round = 0; round < OPENS; round += 1) {
    for (const { dist, service, account } of services) {
      const { open, trace } = await openTraced(browser, service, account.token);
      if (process.env.BENCH_TRACE_FILE) await writeFile(process.env.BENCH_TRACE_FILE, trace);
      console.log(
        `\n${dist} (load average ${os.loadavg()[0].toFixed(1)}): painted ${open.painted.toFixed(0)} ms, longest task ${open.longestTask.toFixed(0)} ms`,
      );
      console.log(openingSummary(JSON.parse(trace.toString()), 'knowledge-drawn'));
    }
  }
} finally {
  await browser.close();
  for (const { service } of services) await service.stop();
}
