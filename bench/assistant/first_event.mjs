// Asks the built-in assistant a varied set of chat questions one after another and reports, per
// request, the time from sending to the first streamed event and to the first token of the answer.
// usage: node first_event.mjs URL API_KEY TOKEN REQUESTS
import http from 'node:http';
import { percentile } from '../support/stats.mjs';

const [base, apiKey, token, count] = process.argv.slice(2);

const questions = [
  'What is overdue?',
  'What is due today?',
  'Which tasks are due tomorrow?',
  'What is due this week?',
  'Show my urgent tasks',
  'How many tasks are in progress?',
  'High priority engineering tasks due this week',
  'Find notes about the quarterly report',
  'Tasks about the café menu',
  'Which tasks have no due date?',
  'What should I work on first?',
  'Notes in my Meetings collection',
  'Anything about the security audit?',
  'Tell me about quantum entanglement',
  'Give me an overview of my workspace',
  'Which pending finance tasks are due on Friday?',
];

function ask(content) {
  return new Promise((resolve, reject) => {
    const body = JSON.stringify({ role: 'user', content });
    const started = process.hrtime.bigint();
    const since = () => Number(process.hrtime.bigint() - started) / 1e6;
    const req = http.request(
      `${base}/api/chat/conversations?stream=true`,
      {
        method: 'POST',
        agent: false,
        headers: {
          'Content-Type': 'application/json',
          'Content-Length': Buffer.byteLength(body),
          'X-API-Key': apiKey,
          Authorization: `Bearer ${token}`,
        },
      },
      (res) => {
        let text = '';
        let firstEvent = null;
        let firstToken = null;
        res.setEncoding('utf8');
        res.on('data', (chunk) => {
          text += chunk;
          if (firstEvent === null && text.includes('data:')) firstEvent = since();
          if (firstToken === null && text.includes('"type":"token"')) firstToken = since();
        });
        res.on('end', () =>
          res.statusCode === 200 && text.includes('data: [DONE]') && firstToken !== null
            ? resolve({ firstEvent, firstToken })
            : reject(new Error(`status ${res.statusCode}: ${text.slice(0, 200)}`)),
        );
      },
    );
    req.on('error', reject);
    req.end(body);
  });
}

const events = [];
const tokens = [];
const slowest = new Map();
for (let i = 0; i < Number(count); i++) {
  const question = questions[i % questions.length];
  const { firstEvent, firstToken } = await ask(question);
  events.push(firstEvent);
  tokens.push(firstToken);
  slowest.set(question, Math.max(slowest.get(question) ?? 0, firstToken));
}
for (const [label, samples] of [
  ['first event', events],
  ['first token', tokens],
]) {
  samples.sort((a, b) => a - b);
  console.log(
    `assistant ${label}: median ${percentile(samples, 50).toFixed(2)} ms, p99 ${percentile(samples, 99).toFixed(2)} ms, max ${samples.at(-1).toFixed(2)} ms over ${samples.length} requests`,
  );
}
const [question, worst] = [...slowest.entries()].sort((a, b) => b[1] - a[1])[0];
console.log(`slowest question to its first token: "${question}", ${worst.toFixed(2)} ms`);
