// How long another client waits for /api/auth/me while a hostile or heavy crowd holds the
// service, and how long one very long assistant answer streams. Loopback only; every mode
// stops by itself within about half a minute. With SERVICE_PID set, the service's largest
// memory (RSS and PSS) while the crowd is there is printed too.
// usage: node crowd_probe.mjs slow-headers|keep-alive|unread-streams|keep-alive-and-streams|drop URL API_KEY CROWD_TOKEN PROBE_TOKEN
//        node crowd_probe.mjs long-rewrite URL API_KEY "" TOKEN WORDS
import { spawn } from 'node:child_process';
import { readFileSync } from 'node:fs';
import http from 'node:http';
import net from 'node:net';
import { fileURLToPath } from 'node:url';

const [mode, base, apiKey, crowdToken, probeToken, wordsArg] = process.argv.slice(2);
const url = new URL(base);
const crowdAuth = { 'X-API-Key': apiKey, Authorization: `Bearer ${crowdToken}` };
const probeAuth = { 'X-API-Key': apiKey, Authorization: `Bearer ${probeToken}` };

const PROBES = 60; // requests by the other client
const PROBE_GAP_MS = 250; // one every quarter second, whatever the answers do
const PROBE_TIMEOUT_MS = 10000; // a request not answered by then counts as failed
const CROWD_WARMUP_MS = 1500;

function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.floor((p / 100) * sorted.length))];
}

function probeOnce() {
  return new Promise((resolve) => {
    const started = process.hrtime.bigint();
    const req = http.get(
      `${base}/api/auth/me`,
      { agent: false, headers: probeAuth, timeout: PROBE_TIMEOUT_MS },
      (res) => {
        res.resume();
        res.on('end', () =>
          resolve(
            res.statusCode === 200 ? Number(process.hrtime.bigint() - started) / 1e6 : `status ${res.statusCode}`,
          ),
        );
      },
    );
    req.on('timeout', () => req.destroy(new Error('no answer in 10 s')));
    req.on('error', (error) => resolve(error.message));
  });
}

async function probeWhile(label) {
  const pending = [];
  for (let i = 0; i < PROBES; i++) {
    pending.push(probeOnce());
    await new Promise((r) => setTimeout(r, PROBE_GAP_MS));
  }
  const results = await Promise.all(pending);
  const times = results.filter((t) => typeof t === 'number').sort((a, b) => a - b);
  const failed = results.length - times.length;
  const reasons = [...new Set(results.filter((t) => typeof t === 'string'))];
  const fmt = (ms) => (ms === undefined ? '-' : `${ms.toFixed(1)} ms`);
  console.log(
    `${label.padEnd(44)} /api/auth/me p50 ${fmt(percentile(times, 50))}, p99 ${fmt(percentile(times, 99))}, ` +
      `max ${fmt(times.at(-1))}, failed ${failed} of ${results.length}${reasons.length ? ` (${reasons.join('; ')})` : ''}`,
  );
}

// A crowd member that reconnects when the service drops it, as a determined client would.
function keepConnecting(open, sockets) {
  let stopped = false;
  const connect = () => {
    if (stopped) return;
    const socket = net.connect(Number(url.port), url.hostname);
    sockets.add(socket);
    socket.on('error', () => {});
    socket.on('close', () => {
      sockets.delete(socket);
      setTimeout(connect, 100);
    });
    open(socket);
  };
  connect();
  return () => (stopped = true);
}

/** The service's resident and proportional set sizes in MiB. */
function memoryOf(pid) {
  const rollup = readFileSync(`/proc/${pid}/smaps_rollup`, 'utf8');
  const kib = (name) => Number(new RegExp(`^${name}:\\s+(\\d+) kB`, 'm').exec(rollup)[1]);
  return { rss: kib('Rss') / 1024, pss: kib('Pss') / 1024 };
}

function watchMemory() {
  const pid = process.env.SERVICE_PID;
  const peak = { rss: 0, pss: 0 };
  if (!pid) return () => null;
  const sample = () => {
    const now = memoryOf(pid);
    peak.rss = Math.max(peak.rss, now.rss);
    peak.pss = Math.max(peak.pss, now.pss);
  };
  const timer = setInterval(sample, 500);
  return () => {
    clearInterval(timer);
    sample();
    return peak;
  };
}

// The probing client runs in a process of its own: in this one, its timings would include the
// time this process spends on the crowd's answers.
function probeFromAnotherProcess(label) {
  return new Promise((resolve) => {
    const args = [fileURLToPath(import.meta.url), 'probe', base, apiKey, '', probeToken, label];
    const child = spawn(process.execPath, args, { stdio: ['ignore', 'inherit', 'inherit'] });
    child.on('exit', resolve);
  });
}

async function withCrowd(label, start) {
  const sockets = new Set();
  const stopWatching = watchMemory();
  const stops = start(sockets);
  await new Promise((r) => setTimeout(r, CROWD_WARMUP_MS));
  await probeFromAnotherProcess(label);
  stops.forEach((stop) => stop());
  sockets.forEach((s) => s.destroy());
  const peak = stopWatching();
  if (peak)
    console.log(
      `${''.padEnd(44)} service memory during: RSS up to ${peak.rss.toFixed(0)} MiB, PSS ${peak.pss.toFixed(0)} MiB`,
    );
}

function slowHeaders(sockets) {
  return Array.from({ length: 40 }, () =>
    keepConnecting((socket) => {
      const head = `GET /api/auth/me HTTP/1.1\r\nHost: ${url.host}\r\nX-API-Key: ${apiKey}\r\n`;
      let sent = 0;
      const timer = setInterval(() => {
        if (socket.destroyed) return clearInterval(timer);
        socket.write(head[sent++ % head.length]);
      }, 1000);
      socket.on('close', () => clearInterval(timer));
    }, sockets),
  );
}

function keepAlive(sockets) {
  let stopped = false;
  const agent = new http.Agent({ keepAlive: true, maxSockets: 64 });
  const loop = async () => {
    while (!stopped) {
      await new Promise((resolve) => {
        const req = http.get(`${base}/api/tasks`, { agent, headers: crowdAuth }, (res) => {
          res.resume();
          res.on('end', resolve);
        });
        req.on('error', resolve);
      });
    }
  };
  for (let i = 0; i < 64; i++) loop();
  sockets.add({ destroy: () => agent.destroy() });
  return [() => (stopped = true)];
}

// Assistant streams always open: 32 clients each asking for a rewrite of the longest text the
// assistant takes (its answer streams for about a second, word by word at first) and, once it has
// streamed to the end, for the next one.
function openStreams(sockets) {
  let stopped = false;
  const body = noteBody(LONGEST_ACCEPTED_WORDS);
  const agent = new http.Agent({ keepAlive: true, maxSockets: 32 });
  const ask = async () => {
    while (!stopped) {
      await new Promise((resolve) => {
        const req = http.request(
          `${base}/api/notes/ai/assist?stream=true`,
          {
            method: 'POST',
            agent,
            headers: { ...crowdAuth, 'Content-Type': 'application/json', 'Content-Length': Buffer.byteLength(body) },
          },
          (res) => {
            res.resume();
            res.on('end', resolve);
          },
        );
        req.on('error', resolve);
        req.end(body);
      });
    }
  };
  for (let i = 0; i < 32; i++) ask();
  sockets.add({ destroy: () => agent.destroy() });
  return [() => (stopped = true)];
}

// Connections that ask for the whole board and leave at once, never reading the answer.
function dropping(sockets) {
  const request =
    `GET /api/tasks HTTP/1.1\r\nHost: ${url.host}\r\nX-API-Key: ${apiKey}\r\n` +
    `Authorization: Bearer ${crowdToken}\r\n\r\n`;
  return Array.from({ length: 1000 }, () =>
    keepConnecting((socket) => {
      socket.on('connect', () => socket.end(request, () => socket.destroy()));
    }, sockets),
  );
}

function noteBody(words) {
  const sentence = 'the quarterly report needs fresh figures from finance before friday ';
  const text = sentence
    .repeat(Math.ceil(words / 10))
    .split(' ')
    .slice(0, words)
    .join(' ');
  return JSON.stringify({ action: 'rewrite', content: text });
}

// The assistant takes at most 20,000 characters at once; a longer text is refused at once.
const LONGEST_ACCEPTED_WORDS = 2900;

function unreadStreams(sockets) {
  const body = noteBody(LONGEST_ACCEPTED_WORDS);
  return Array.from({ length: 32 }, () =>
    keepConnecting((socket) => {
      socket.write(
        `POST /api/notes/ai/assist?stream=true HTTP/1.1\r\nHost: ${url.host}\r\nX-API-Key: ${apiKey}\r\n` +
          `Authorization: Bearer ${crowdToken}\r\nContent-Type: application/json\r\n` +
          `Content-Length: ${Buffer.byteLength(body)}\r\n\r\n${body}`,
      );
      socket.pause(); // never read: the answer piles up in the socket buffers
    }, sockets),
  );
}

async function longRewrite(words) {
  const LIMIT_MS = 60000;
  const body = noteBody(words);
  const started = Date.now();
  let tokens = 0;
  let refusal = '';
  const outcome = await new Promise((resolve) => {
    const req = http.request(
      `${base}/api/notes/ai/assist?stream=true`,
      {
        method: 'POST',
        agent: false,
        headers: { ...probeAuth, 'Content-Type': 'application/json', 'Content-Length': Buffer.byteLength(body) },
      },
      (res) => {
        let tail = '';
        res.setEncoding('utf8');
        res.on('data', (chunk) => {
          tokens += (chunk.match(/"type":"token"/g) || []).length;
          refusal ||= chunk.match(/"content":"([^"]*)","type":"error"/)?.[1] ?? '';
          tail = (tail + chunk).slice(-64);
          if (tail.includes('[DONE]')) resolve('done');
        });
        res.on('end', () => resolve(tail.includes('[DONE]') ? 'done' : `ended (status ${res.statusCode})`));
      },
    );
    const limit = setTimeout(() => {
      req.destroy();
      resolve(`stopped at the ${LIMIT_MS / 1000} s limit`);
    }, LIMIT_MS);
    req.on('close', () => clearTimeout(limit));
    req.on('error', () => resolve('failed'));
    req.end(body);
  });
  const seconds = (Date.now() - started) / 1000;
  console.log(
    `rewrite of ${words} words (${JSON.parse(body).content.length} characters): ${outcome} after ${seconds.toFixed(1)} s, ${tokens} token events (${(tokens / seconds).toFixed(0)}/s)${refusal ? `; refused: ${refusal}` : ''}`,
  );
}

if (mode === 'probe') await probeWhile(wordsArg);
else if (mode === 'slow-headers') await withCrowd('40 clients sending headers 1 byte/s:', slowHeaders);
else if (mode === 'keep-alive') await withCrowd('64 keep-alive clients on GET /api/tasks:', keepAlive);
else if (mode === 'unread-streams') await withCrowd('32 open streams nobody reads:', unreadStreams);
else if (mode === 'keep-alive-and-streams')
  await withCrowd('64 clients on GET /api/tasks, 32 open streams:', (sockets) => [
    ...keepAlive(sockets),
    ...openStreams(sockets),
  ]);
else if (mode === 'drop') await withCrowd('1,000 clients asking and dropping at once:', dropping);
else if (mode === 'long-rewrite') await longRewrite(Number(wordsArg));
else {
  console.error(
    'usage: crowd_probe.mjs slow-headers|keep-alive|unread-streams|keep-alive-and-streams|drop|long-rewrite URL API_KEY TOKEN [WORDS]',
  );
  process.exit(2);
}
process.exit(0);
