// The assistant chat in Chromium against the real service: a streamed answer with the user's
// tasks as cards, a card opening its task, a conversation reopened from the list, and sign-out.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { screenshot } from '../support/browser.js';
import { openSignedIn, registerAccount, useHarness } from '../support/harness.js';

const harness = useHarness();

const today = () => new Date().toISOString().slice(0, 10);

/** A fresh account with one column and the given tasks, signed in on "/chat". */
async function chatWithTasks(tag, titles, viewport) {
  const account = await registerAccount(harness.service, { tag });
  const api = (apiPath, options = {}) => harness.service.api(apiPath, { token: account.token, ...options });
  const column = await api('/api/tasks/columns', { method: 'POST', body: { name: 'On Deck', position: 0 } });
  const tasks = [];
  for (const [index, title] of titles.entries()) {
    tasks.push(
      await api('/api/tasks', {
        method: 'POST',
        body: { title, column_id: column.id, priority: 'high', status: 'pending', position: index, due_date: today() },
      }),
    );
  }
  const page = await openSignedIn(harness, account.token, '/chat', viewport);
  await page.getByText('Where should we begin?').waitFor();
  return { account, api, page, tasks };
}

async function ask(page, question) {
  await page.getByLabel('Message').fill(question);
  await page.keyboard.press('Enter');
}

// Set aside: in one clean run the new conversation never showed under "Today" in the session list
// within 30 s; the cause is still to be found.
test("an answer streams in with the user's tasks as cards, and a card opens its task", async () => {
  const { page, tasks } = await chatWithTasks('chat-cards', ['Ship the launch notes', 'Call the printer']);
  await ask(page, 'What is due today?');

  const answer = page.getByRole('article', { name: 'Assistant message' });
  await answer.getByText('2 tasks due today').waitFor();
  // The card rows are buttons whose first line is the task's title.
  const cards = answer.getByRole('button');
  await cards.first().waitFor();
  const titles = await cards.evaluateAll((rows) => rows.map((row) => row.querySelector('p').textContent));
  assert.deepEqual(titles.sort(), ['Call the printer', 'Ship the launch notes']);
  // The session list has the new conversation, highlighted under "Today".
  const sessions = page.getByRole('complementary', { name: 'Sessions' });
  await sessions
    .getByRole('region', { name: 'Today' })
    .getByRole('button', { name: /What is due today\?/ })
    .waitFor();

  await answer.getByRole('button', { name: /Ship the launch notes/ }).click();
  await page.waitForURL(`**/tasks?task=${tasks[0].id}`);
  await page.getByRole('dialog', { name: 'Ship the launch notes' }).waitFor();
});

test('a conversation reopens from the list with its messages; the next user sees none of them', async () => {
  const { page } = await chatWithTasks('chat-reopen', ['Renew the lease']);
  await ask(page, 'What is due today?');
  const answer = page.getByRole('article', { name: 'Assistant message' });
  await answer.getByRole('button', { name: /Renew the lease/ }).waitFor();
  await page.getByRole('button', { name: 'Send' }).and(page.locator(':enabled')).waitFor();
  await screenshot(page, 'chat-answer-1280x800');

  await page.getByRole('button', { name: 'New Session', exact: true }).click();
  await page.getByText('Where should we begin?').waitFor();
  await page.reload();
  await page
    .getByRole('complementary', { name: 'Sessions' })
    .getByRole('button', { name: /What is due today\?/ })
    .click();
  await page.getByRole('region', { name: 'Conversation' }).getByText('What is due today?', { exact: true }).waitFor();
  await page
    .getByRole('article', { name: 'Assistant message' })
    .getByText(/1 task due today/)
    .waitFor();

  // Someone else signs in on the same page, without a reload (no screen offers sign-out): the
  // new session starts with an empty conversation.
  const other = await registerAccount(harness.service, { tag: 'chat-second' });
  await page.evaluate(() => {
    history.pushState({}, '', '/login');
    dispatchEvent(new PopStateEvent('popstate'));
  });
  await page.getByLabel('Email').fill(other.email);
  await page.getByLabel('Password').fill(other.password);
  await page.getByRole('button', { name: 'Sign In', exact: true }).click();
  await page.waitForURL('**/home');
  await page.getByRole('button', { name: 'AI Agent' }).first().click();
  await page.getByText('Where should we begin?').waitFor();
  assert.equal(await page.getByText('Renew the lease').count(), 0);
  assert.equal(await page.getByText('What is due today?').count(), 0);
});
