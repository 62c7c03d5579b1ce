// Fills one account with a generated workspace through the service's own API: columns,
// collections, tasks with varied words, priorities, statuses and due dates around today, and notes.
// usage: node seed_workspace.mjs URL API_KEY TOKEN TASKS NOTES
import http from 'node:http';

const [base, apiKey, token, taskCount, noteCount] = process.argv.slice(2);
const agent = new http.Agent({ keepAlive: true, maxSockets: 4 });

function post(path, body) {
  const data = JSON.stringify(body);
  return new Promise((resolve, reject) => {
    const req = http.request(
      `${base}${path}`,
      {
        method: 'POST',
        agent,
        headers: {
          'Content-Type': 'application/json',
          'Content-Length': Buffer.byteLength(data),
          'X-API-Key': apiKey,
          Authorization: `Bearer ${token}`,
        },
      },
      (res) => {
        let text = '';
        res.setEncoding('utf8');
        res.on('data', (c) => (text += c));
        res.on('end', () =>
          res.statusCode === 201 ? resolve(JSON.parse(text)) : reject(new Error(`${path}: ${res.statusCode} ${text}`)),
        );
      },
    );
    req.on('error', reject);
    req.end(data);
  });
}

// A small deterministic random source, so every run seeds the same workspace.
let state = 12345;
const random = (n) => {
  state = (state * 1103515245 + 12345) % 2147483648;
  return (state >>> 12) % n; // the low bits of this generator repeat too soon
};
const pick = (list) => list[random(list.length)];

const verbs = ['Write', 'Review', 'Fix', 'Plan', 'Update', 'Prepare', 'Call', 'Book', 'Design', 'Migrate', 'Test', 'Send'];
const objects = [
  'the quarterly report', 'the login crash', 'the team offsite', 'the onboarding guide', 'the budget sheet',
  'the launch presentation', 'the database backup', 'the supplier contract', 'the café menu', 'the security audit',
  'the hiring plan', 'the newsletter', 'the mobile release', 'the invoice batch', 'the customer survey',
];
const details = [
  'Collect the figures from the finance sheet and summarise the changes.',
  'Check with Maria before Friday; the client expects a draft.',
  'Users on Android report a crash after the update.',
  'Pick a venue, book the travel and set the agenda.',
  'Keep it short: one page, three decisions, the open questions.',
  '',
];
const priorities = ['low', 'medium', 'medium', 'high', 'urgent'];
const statuses = ['pending', 'pending', 'in_progress', 'completed'];
const categories = ['Work', 'Finance', 'Engineering', 'Personal', 'Marketing', 'Design'];

function isoDay(offset) {
  const d = new Date();
  d.setUTCDate(d.getUTCDate() + offset);
  return d.toISOString().slice(0, 10);
}

async function inBatches(count, make) {
  const batch = 16;
  for (let i = 0; i < count; i += batch) {
    await Promise.all(Array.from({ length: Math.min(batch, count - i) }, (_, k) => make(i + k)));
  }
}

const columns = [];
for (const name of ['To Do', 'In Progress', 'Review', 'Done']) columns.push((await post('/api/tasks/columns', { name })).id);
const collections = [];
for (const name of ['Meetings', 'Recipes', 'Ideas', 'Projects']) collections.push((await post('/api/notes/collections', { name })).id);

const started = Date.now();
await inBatches(Number(taskCount), (i) => {
  const body = {
    title: `${pick(verbs)} ${pick(objects)} ${i}`,
    description: pick(details),
    priority: pick(priorities),
    status: pick(statuses),
    category: pick(categories),
    column_id: pick(columns),
  };
  if (random(4) !== 0) body.due_date = isoDay(random(40) - 10);
  return post('/api/tasks', body);
});
await inBatches(Number(noteCount), (i) =>
  post('/api/notes', {
    title: `${pick(['Notes on', 'Ideas for', 'Minutes:', 'Draft of'])} ${pick(objects)} ${i}`,
    content: `${pick(details)}\n\n- [ ] ${pick(verbs)} ${pick(objects)}\n- ${pick(details)}\n\n${pick(details)}`,
    collection_id: pick(collections),
  }),
);
agent.destroy();
console.log(`workspace: ${taskCount} tasks and ${noteCount} notes seeded in ${((Date.now() - started) / 1000).toFixed(1)} s`);
