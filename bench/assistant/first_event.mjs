// Asks the built-in assistant a varied set of chat questions one after another and reports, per
// request, the time from sending to the first streamed event and to the first token of the answer.
// usage: node first_event.mjs URL API_KEY TOKEN REQUESTS
import { streamChat } from '../support/chatStream.mjs';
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

async function ask(content) {
  let firstEvent = null;
  let firstToken = null;
  await streamChat({ base, apiKey, token }, content, (text, ms) => {
    if (firstEvent === null && text.includes('data:')) firstEvent = ms;
    if (firstToken === null && text.includes('"type":"token"')) firstToken = ms;
  });
  if (firstToken === null) throw new Error(`no token in the answer to "${content}"`);
  return { firstEvent, firstToken };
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
