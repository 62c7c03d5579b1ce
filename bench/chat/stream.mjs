// Streams a long Markdown answer into the chat screen and reports how the page keeps up, then
// times real questions from the key press to the first painted word of the answer.
import { launchBrowser, freshPage } from '../../e2e/support/browser.js';
import { registerAccount } from '../../e2e/support/harness.js';
import { startService } from '../../e2e/support/service.js';
import { ms, percentile } from '../support/stats.mjs';

const TOKENS = 4000;
const SEGMENT = 500;
const TOKENS_PER_MS = Number(process.env.BENCH_TOKENS_PER_MS || 0.5);
const QUESTIONS = Number(process.env.BENCH_QUESTIONS || 30);

/** Word tokens of an answer with headings, paragraphs, lists and code blocks, as the service sends them. */
function answerTokens() {
  const parts = [
    (i) => `## Step ${i}: what to do next\n\n`,
    (i) =>
      `This part explains **item ${i}** with a few words of *context*, a \`value\` and a [link](https://example.com/${i}). `,
    () => 'It goes on for a while so that the paragraph wraps over more than one line in the message.\n\n',
    (i) => `- first point of step ${i}\n- second point with \`code\`\n- third point\n\n`,
    (i) => '```js\nfunction step' + i + '(input) {\n  return input.map((x) => x * ' + i + ');\n}\n```\n\n',
  ];
  const tokens = [];
  for (let i = 0; tokens.length < TOKENS; i += 1) {
    for (const part of parts) tokens.push(...(part(i).match(/\S+\s*/g) ?? []));
  }
  return tokens.slice(0, TOKENS);
}

/**
 * In the page: answers the chat's next stream request from a generator that pauses after the
 * given token counts until the benchmark lets it go on, and records frame times while it flows.
 */
function installFakeStream({ tokens, pauses, tokensPerMs }) {
  const realFetch = window.fetch;
  const bench = { frames: [], flowing: false, released: 0, pausedAt: -1, done: false };
  window.__bench = bench;
  const frame = (last) =>
    requestAnimationFrame((now) => {
      if (bench.flowing && last !== null) bench.frames.push(now - last);
      frame(bench.flowing ? now : null);
    });
  frame(null);
  window.fetch = async (input, init) => {
    if (!String(input).includes('/api/chat/conversations') || init?.method !== 'POST') return realFetch(input, init);
    const encoder = new TextEncoder();
    const line = (event) => encoder.encode(`data: ${JSON.stringify(event)}\n\n`);
    let sent = 0;
    const body = new ReadableStream({
      async pull(controller) {
        if (sent === 0) controller.enqueue(line({ type: 'conversation', conversation_id: 'bench' }));
        if (sent === tokens.length) {
          controller.enqueue(encoder.encode('data: [DONE]\n\n'));
          bench.flowing = false;
          bench.done = true;
          controller.close();
          return;
        }
        const pause = pauses.indexOf(sent);
        if (pause >= 0 && bench.released <= pause) {
          bench.flowing = false;
          bench.pausedAt = sent;
          while (bench.released <= pause) await new Promise((resolve) => setTimeout(resolve, 20));
        }
        bench.flowing = true;
        // Tokens at the chosen rate: a chunk every 4 ms, as a fast model sends them.
        await new Promise((resolve) => setTimeout(resolve, 4));
        const count = Math.max(1, Math.round(4 * tokensPerMs));
        for (const content of tokens.slice(sent, sent + count)) controller.enqueue(line({ type: 'token', content }));
        sent = Math.min(tokens.length, sent + count);
      },
    });
    return new Response(body, { status: 200 });
  };
}

async function mainThreadMs(cdp) {
  const { metrics } = await cdp.send('Performance.getMetrics');
  return metrics.find((m) => m.name === 'TaskDuration').value * 1000;
}

async function waitFor(page, check, arg) {
  await page.waitForFunction(check, arg, { timeout: 600000, polling: 50 });
}

async function longAnswer(page) {
  const tokens = answerTokens();
  // Paused before the first token, so that the send itself is not counted with the first tokens.
  const pauses = [0, SEGMENT, TOKENS - SEGMENT];
  await page.evaluate(installFakeStream, { tokens, pauses, tokensPerMs: TOKENS_PER_MS });
  const cdp = await page.context().newCDPSession(page);
  await cdp.send('Performance.enable');
  const settle = () => page.waitForTimeout(300);

  await page.getByLabel('Message').fill('Write me a long plan');
  await page.keyboard.press('Enter');
  const reached = async (check, arg) => {
    await waitFor(page, check, arg);
    await settle();
    return mainThreadMs(cdp);
  };
  const pausedAt = (at) => window.__bench.pausedAt === at;
  const release = (n) => page.evaluate((step) => (window.__bench.released = step), n);

  const beforeFirst = await reached(pausedAt, 0);
  await release(1);
  const first = (await reached(pausedAt, SEGMENT)) - beforeFirst;
  await release(2);
  const beforeLast = await reached(pausedAt, TOKENS - SEGMENT);
  await release(3);
  const last = (await reached(() => window.__bench.done)) - beforeLast;
  const frames = (await page.evaluate(() => window.__bench.frames)).sort((a, b) => a - b);
  const shown = await page.getByRole('article', { name: 'Assistant message' }).innerText();
  if (!shown.includes('function step')) throw new Error('the answer did not arrive');
  return { first, last, frames };
}

/** Key press to the frame that shows the first word, for questions answered by the real service. */
async function firstTokens(page) {
  const times = [];
  for (let i = 0; i < QUESTIONS; i += 1) {
    await page.getByRole('button', { name: 'New Session', exact: true }).click();
    await page.getByText('Where should we begin?').waitFor();
    await page.getByLabel('Message').fill('What is due this week?');
    await page.evaluate(() => {
      window.__firstPaint = null;
      const field = document.querySelector('textarea');
      field.addEventListener(
        'keydown',
        (event) => {
          const pressed = event.timeStamp;
          const seen = new MutationObserver(() => {
            const answer = document.querySelector('article[aria-label="Assistant message"] .markdown-content');
            if (!answer || !answer.textContent) return;
            seen.disconnect();
            // The frame that draws the text: its rAF runs before the paint, the message after it.
            requestAnimationFrame(() => {
              const channel = new MessageChannel();
              channel.port1.onmessage = () => (window.__firstPaint = performance.now() - pressed);
              channel.port2.postMessage(null);
            });
          });
          seen.observe(document.body, { subtree: true, childList: true, characterData: true });
        },
        { once: true, capture: true },
      );
    });
    await page.keyboard.press('Enter');
    await waitFor(page, () => window.__firstPaint !== null);
    times.push(await page.evaluate(() => window.__firstPaint));
    await page.getByRole('button', { name: 'Send' }).and(page.locator(':enabled')).waitFor({ timeout: 60000 });
  }
  return times.sort((a, b) => a - b);
}

const service = await startService();
const browser = await launchBrowser();
try {
  const account = await registerAccount(service, { tag: 'bench-chat' });
  const column = await service.api('/api/tasks/columns', {
    token: account.token,
    method: 'POST',
    body: { name: 'On Deck', position: 0 },
  });
  const due = new Date(Date.now() + 2 * 86400000).toISOString().slice(0, 10);
  for (let i = 0; i < 12; i += 1) {
    await service.api('/api/tasks', {
      token: account.token,
      method: 'POST',
      body: {
        title: `Task ${i}`,
        column_id: column.id,
        priority: 'high',
        status: 'pending',
        position: i,
        due_date: due,
      },
    });
  }
  const open = async () => {
    const page = await freshPage(browser, { width: 1280, height: 800 });
    await page.addInitScript((value) => sessionStorage.setItem('wexly_token', value), account.token);
    await page.goto(`${service.origin}/chat`);
    await page.getByText('Where should we begin?').waitFor({ timeout: 60000 });
    return page;
  };

  let page = await open();
  const times = await firstTokens(page);
  console.log(
    `Send to first token painted (${times.length} questions, real service): p50 ${ms(percentile(times, 50))}, ` +
      `p95 ${ms(percentile(times, 95))}, max ${ms(times.at(-1))}`,
  );
  await page.context().close();

  page = await open();
  const { first, last, frames } = await longAnswer(page);
  console.log(
    `Streaming ${TOKENS} Markdown tokens at ${TOKENS_PER_MS * 1000} tokens/s: ${frames.length} frames, ` +
      `p50 ${ms(percentile(frames, 50))}, p95 ${ms(percentile(frames, 95))}, longest ${ms(frames.at(-1))}`,
  );
  console.log(
    `Main-thread time: first ${SEGMENT} tokens ${ms(first)}, last ${SEGMENT} tokens ${ms(last)}, ` +
      `ratio ${(last / first).toFixed(2)}`,
  );
  await page.context().close();
} finally {
  await browser.close();
  await service.stop();
}
