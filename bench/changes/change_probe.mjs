// Measures the change stream from outside, as windows meet it:
//   latency WRITE_BASE STREAM_BASE API_KEY TOKEN COUNT
//     a note saved through one instance, to its event on a stream held on another (or the same)
//   idle STREAM_BASE API_KEY STREAMS SERVICE_PID TOKEN...
//     the service's memory and /api/auth/me beside STREAMS idle streams, spread over the tokens
import http from 'node:http';
import { readFileSync } from 'node:fs';
import { percentile } from '../support/stats.mjs';

const [mode, ...args] = process.argv.slice(2);
const agent = new http.Agent({ keepAlive: true, maxSockets: Infinity });

/** Opens /api/events; `onEvent` gets each data line's JSON. Resolves once the stream says where it stands. */
function openStream(base, apiKey, token, onEvent = () => {}) {
  return new Promise((resolve, reject) => {
    const request = http.get(
      `${base}/api/events`,
      { headers: { 'X-API-Key': apiKey, Authorization: `Bearer ${token}` }, agent: false },
      (response) => {
        if (response.statusCode !== 200) return reject(new Error(`stream answered ${response.statusCode}`));
        let buffer = '';
        let open = false;
        response.setEncoding('utf8');
        response.on('data', (text) => {
          buffer += text;
          let end;
          while ((end = buffer.indexOf('\n\n')) >= 0) {
            const frame = buffer.slice(0, end);
            buffer = buffer.slice(end + 2);
            const data = frame.split('\n').find((line) => line.startsWith('data: '));
            if (data) onEvent(JSON.parse(data.slice(6)), performance.now());
            if (!open && frame.includes('retry:')) {
              open = true;
              resolve(request);
            }
          }
        });
      },
    );
    request.on('error', reject);
  });
}

function send(base, apiKey, token, method, path, body) {
  return new Promise((resolve, reject) => {
    const request = http.request(
      `${base}${path}`,
      {
        method,
        agent,
        headers: { 'X-API-Key': apiKey, Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' },
      },
      (response) => {
        let text = '';
        response.setEncoding('utf8');
        response.on('data', (chunk) => (text += chunk));
        response.on('end', () => resolve({ status: response.statusCode, text }));
      },
    );
    request.on('error', reject);
    if (body !== undefined) request.end(JSON.stringify(body));
    else request.end();
  });
}

const summary = (samples) => {
  const sorted = [...samples].sort((a, b) => a - b);
  return `p50 ${percentile(sorted, 50).toFixed(2)} ms, p99 ${percentile(sorted, 99).toFixed(2)} ms, max ${sorted.at(-1).toFixed(2)} ms over ${sorted.length}`;
};

async function latency([writeBase, streamBase, apiKey, token, count]) {
  const waiting = new Map();
  const stream = await openStream(streamBase, apiKey, token, (event, at) => {
    const resolve = waiting.get(`${event.id}:${event.revision}`);
    if (resolve) resolve(at);
  });
  const note = JSON.parse((await send(writeBase, apiKey, token, 'POST', '/api/notes', { title: 'Probe' })).text);
  const samples = [];
  for (let i = 0; i < Number(count); i++) {
    const arrived = new Promise((resolve) => waiting.set(`${note.id}:${i + 2}`, resolve));
    const sent = performance.now();
    const answer = await send(writeBase, apiKey, token, 'PUT', `/api/notes/${note.id}`, { content: `edit ${i}` });
    if (answer.status !== 200) throw new Error(`save answered ${answer.status}`);
    const timeout = new Promise((_, reject) => setTimeout(() => reject(new Error('no event within 5 s')), 5000));
    samples.push((await Promise.race([arrived, timeout])) - sent);
  }
  stream.destroy();
  console.log(`save to event: ${summary(samples)} saves`);
}

function rssMiB(pid) {
  const status = readFileSync(`/proc/${pid}/status`, 'utf8');
  return Number(/VmRSS:\s+(\d+)/.exec(status)[1]) / 1024;
}

async function meTimes(base, apiKey, token, count) {
  const samples = [];
  for (let i = 0; i < count; i++) {
    const start = performance.now();
    await send(base, apiKey, token, 'GET', '/api/auth/me');
    samples.push(performance.now() - start);
  }
  return samples;
}

async function idle([base, apiKey, streams, pid, ...tokens]) {
  await meTimes(base, apiKey, tokens[0], 200); // warm
  const before = rssMiB(pid);
  const quiet = await meTimes(base, apiKey, tokens[0], 1000);
  const open = [];
  for (let i = 0; i < Number(streams); i++) open.push(await openStream(base, apiKey, tokens[i % tokens.length]));
  await new Promise((resolve) => setTimeout(resolve, 1000));
  const after = rssMiB(pid);
  const busy = await meTimes(base, apiKey, tokens[0], 1000);
  console.log(`service memory: ${before.toFixed(1)} MiB idle, ${after.toFixed(1)} MiB with ${open.length} streams open (+${(after - before).toFixed(1)} MiB)`);
  console.log(`GET /api/auth/me without streams: ${summary(quiet)} requests`);
  console.log(`GET /api/auth/me beside ${open.length} streams: ${summary(busy)} requests`);
  for (const stream of open) stream.destroy();
}

if (mode === 'latency') await latency(args);
else if (mode === 'idle') await idle(args);
else throw new Error(`unknown mode ${mode}`);
agent.destroy();
