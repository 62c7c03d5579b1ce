// Measures the service's streamed answers: time from sending a chat request to its first
// "data:" event, and keeps N streams open in a loop for a given time (to check that other
// requests are still answered meanwhile).
// usage: node sse_probe.mjs first-event URL API_KEY TOKEN COUNT
//        node sse_probe.mjs hold URL API_KEY TOKEN STREAMS SECONDS
import { streamChat } from '../support/chatStream.mjs';

const [mode, base, apiKey, token, a, b] = process.argv.slice(2);

async function openStream(onFirstEvent) {
  let seen = false;
  await streamChat({ base, apiKey, token }, 'What should I work on today?', (text, ms) => {
    if (seen || !text.includes('data:')) return;
    seen = true;
    onFirstEvent?.(ms);
  });
}

function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
}

if (mode === 'first-event') {
  const samples = [];
  for (let i = 0; i < Number(a); i++) await openStream((ms) => samples.push(ms));
  samples.sort((x, y) => x - y);
  console.log(
    `first SSE event: median ${percentile(samples, 50).toFixed(2)} ms, p99 ${percentile(samples, 99).toFixed(2)} ms, max ${samples.at(-1).toFixed(2)} ms over ${samples.length} requests`,
  );
} else if (mode === 'hold') {
  const until = Date.now() + Number(b) * 1000;
  let completed = 0;
  let failed = 0;
  const worker = async () => {
    while (Date.now() < until) {
      try {
        await openStream();
        completed++;
      } catch {
        failed++;
      }
    }
  };
  await Promise.all(Array.from({ length: Number(a) }, worker));
  console.log(`${a} concurrent streams: ${completed} completed, ${failed} failed`);
} else {
  console.error('usage: sse_probe.mjs first-event|hold ...');
  process.exit(2);
}
