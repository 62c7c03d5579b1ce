// Kills the service with SIGKILL in the middle of 1,000 concurrent writes (task creations, task
// moves, note saves), restarts it on the same files and checks, each round: the database passes
// PRAGMA integrity_check, every write that was answered with success is there, and how long the
// restarted service takes to answer.
// usage: node crash_rounds.mjs SERVICE_BIN CONFIG DB URL API_KEY TOKEN PID ROUNDS
import { execFileSync, spawn } from 'node:child_process';
import { openSync, readFileSync } from 'node:fs';
import http from 'node:http';
import { percentile } from '../support/stats.mjs';

const [serviceBin, configPath, dbPath, base, apiKey, token, firstPid, roundsArg] = process.argv.slice(2);
const ROUNDS = Number(roundsArg);
const WRITES = 1000;
const MOVES = 300;
const NOTE_SAVES = 300;
const CREATES = WRITES - MOVES - NOTE_SAVES;
const headers = { 'X-API-Key': apiKey, Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' };
const crowd = new http.Agent({ keepAlive: false, maxSockets: Infinity });

function request(method, path, body, agent = crowd) {
  return new Promise((resolve) => {
    const payload = body === undefined ? undefined : JSON.stringify(body);
    const req = http.request(`${base}${path}`, { method, agent, headers, timeout: 30000 }, (res) => {
      let text = '';
      res.setEncoding('utf8');
      res.on('data', (chunk) => (text += chunk));
      res.on('end', () => resolve({ status: res.statusCode, body: text ? JSON.parse(text) : null }));
      res.on('error', () => resolve({ status: 0 }));
    });
    req.on('timeout', () => req.destroy());
    req.on('error', () => resolve({ status: 0 }));
    req.end(payload);
  });
}

async function sequentially(count, make) {
  const made = [];
  for (let i = 0; i < count; i++) made.push(await make(i));
  return made;
}

function startService() {
  const log = openSync(`${dbPath}.service.log`, 'a');
  return spawn(serviceBin, ['--config', configPath], { stdio: ['ignore', 'ignore', log] });
}

// Gone, or a zombie that its parent has not reaped yet: either way its sockets are closed.
function isGone(pid) {
  try {
    return readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].startsWith('Z');
  } catch {
    return true;
  }
}

async function killAndWait(service) {
  service.kill('SIGKILL');
  while (!isGone(service.pid)) await new Promise((r) => setTimeout(r, 1));
}

async function firstAnswerAfterStart() {
  const started = process.hrtime.bigint();
  const service = startService();
  for (;;) {
    const answer = await request('GET', '/api/auth/me', undefined, false);
    if (answer.status === 200) return { service, ms: Number(process.hrtime.bigint() - started) / 1e6 };
    await new Promise((r) => setTimeout(r, 2));
  }
}

function integrity() {
  const script = 'import sqlite3,sys; print(sqlite3.connect(sys.argv[1]).execute("PRAGMA integrity_check").fetchone()[0])';
  return execFileSync('python3', ['-c', script, dbPath], { encoding: 'utf8' }).trim();
}

async function round(number, killService) {
  const [inbox, done] = await sequentially(2, (i) =>
    request('POST', '/api/tasks/columns', { name: `Round ${number} ${i ? 'done' : 'inbox'}` }),
  );
  const tasks = await sequentially(MOVES, (i) =>
    request('POST', '/api/tasks', { title: `r${number} move ${i}`, column_id: inbox.body.id }),
  );
  const notes = await sequentially(NOTE_SAVES, (i) => request('POST', '/api/notes', { title: `r${number} note ${i}` }));

  // Every record is written at most once, so each answered write has exactly one outcome to find.
  const writes = [
    ...Array.from({ length: CREATES }, (_, i) => ({
      kind: 'create',
      title: `r${number} created ${i}`,
      send: () => request('POST', '/api/tasks', { title: `r${number} created ${i}`, column_id: done.body.id }),
    })),
    ...tasks.map((task, i) => ({
      kind: 'move',
      id: task.body.id,
      send: () => request('PATCH', `/api/tasks/${task.body.id}/move`, { column_id: done.body.id, position: i % 7 }),
    })),
    ...notes.map((note, i) => ({
      kind: 'note',
      id: note.body.id,
      content: `saved in round ${number}, write ${i}`,
      send: () => request('PUT', `/api/notes/${note.body.id}`, { content: `saved in round ${number}, write ${i}` }),
    })),
  ].sort(() => Math.random() - 0.5);

  let answered = 0;
  let killed;
  const killAfter = 150 + Math.floor(Math.random() * 500);
  const outcomes = await Promise.all(
    writes.map(async (write) => {
      const answer = await write.send();
      if (answer.status >= 200 && answer.status < 300 && ++answered === killAfter) killed = killService();
      return { write, answer };
    }),
  );
  await (killed ?? killService());
  const confirmed = outcomes.filter(({ answer }) => answer.status >= 200 && answer.status < 300);

  const { service, ms } = await firstAnswerAfterStart();
  const check = integrity();
  const board = (await request('GET', '/api/tasks')).body.tasks;
  const savedNotes = (await request('GET', '/api/notes')).body;
  const byId = new Map(board.map((t) => [t.id, t]));
  const titles = new Set(board.map((t) => t.title));
  const noteById = new Map(savedNotes.map((n) => [n.id, n]));
  const lost = confirmed.filter(({ write }) => {
    if (write.kind === 'create') return !titles.has(write.title);
    if (write.kind === 'move') return byId.get(write.id)?.column_id !== done.body.id;
    return noteById.get(write.id)?.content !== write.content;
  });
  return { service, ms, check, confirmed: confirmed.length, lost: lost.length };
}

let service = { pid: Number(firstPid), kill: (signal) => process.kill(Number(firstPid), signal) };
const restarts = [];
let sound = 0;
for (let number = 1; number <= ROUNDS; number++) {
  const victim = service;
  const result = await round(number, () => killAndWait(victim));
  service = result.service;
  restarts.push(result.ms);
  const ok = result.check === 'ok' && result.lost === 0;
  if (ok) sound++;
  console.log(
    `round ${String(number).padStart(2)}: ${result.confirmed} of ${WRITES} writes answered before the kill, ` +
      `${result.lost} of them missing; integrity_check ${result.check}; answered ${result.ms.toFixed(0)} ms after restart`,
  );
}
restarts.sort((a, b) => a - b);
console.log(
  `durability: ${sound}/${ROUNDS} rounds sound; first answer after restart median ${percentile(restarts, 50).toFixed(0)} ms, ` +
    `max ${restarts.at(-1).toFixed(0)} ms`,
);
service.kill('SIGTERM');
await new Promise((resolve) => (service.exitCode !== null ? resolve() : service.on('exit', resolve)));
process.exit(sound === ROUNDS ? 0 : 1);
