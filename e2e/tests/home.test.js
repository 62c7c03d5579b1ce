// The home dashboard in Chromium against the real service: the recommendation names the user's own
// work, the figures match their tasks, nothing of one user's dashboard reaches the next, and
// screenshots of it loading and loaded at four window sizes (into e2e/artifacts/).
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { freshPage, screenshot } from '../support/browser.js';
import { registerAccount, useHarness } from '../support/harness.js';

const harness = useHarness();

/** A local calendar day as YYYY-MM-DD, `offset` days from today. */
function day(offset) {
  const d = new Date();
  d.setDate(d.getDate() + offset);
  return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
}

/** An account with the given tasks on a board of its own. */
async function accountWith(tag, fullName, tasks) {
  const account = await registerAccount(harness.service, { tag, fullName });
  const api = (apiPath, options = {}) => harness.service.api(apiPath, { token: account.token, ...options });
  const column = await api('/api/tasks/columns', { method: 'POST', body: { name: 'To Do' } });
  for (const [position, task] of tasks.entries())
    await api('/api/tasks', { method: 'POST', body: { column_id: column.id, position, ...task } });
  return { ...account, api, titles: tasks.map((t) => t.title) };
}

const adaTasks = [
  { title: 'Ship the invoice batch', priority: 'urgent', status: 'pending', due_date: day(0) },
  { title: 'Draft the launch plan', priority: 'high', status: 'in_progress', due_date: day(1) },
  { title: 'Water the office plants', priority: 'low', status: 'pending' },
  { title: 'File the old receipts', priority: 'medium', status: 'completed', due_date: day(-1) },
];

async function signIn(page, account) {
  await page.getByLabel('Email').fill(account.email);
  await page.getByLabel('Password').fill(account.password);
  await page.getByRole('button', { name: 'Sign In' }).click();
  await page.waitForURL('**/home');
}

/** The recommendation's title once a generation has ended. */
async function recommendationTitle(page) {
  const card = page.getByRole('region', { name: 'AI Recommendation' });
  await card.and(page.locator('[aria-busy="false"]')).waitFor({ timeout: 15000 });
  return (await card.getByRole('heading').innerText()).trim();
}

/** The number a figure shows: the one line of it that is a number (captions and glyph names are not). */
async function figure(page, caption) {
  const lines = (await page.getByRole('group', { name: caption, exact: true }).innerText()).split('\n');
  return lines.map((line) => line.trim()).find((line) => /^\d+%?$/.test(line));
}

test('home shows a recommendation naming a real task and the figures of the service', async () => {
  const ada = await accountWith('home', 'Ada Lovelace', adaTasks);
  const page = await harness.open('/login');
  await signIn(page, ada);

  await page.getByRole('heading', { level: 1, name: /Ada\.$/ }).waitFor();
  const title = await recommendationTitle(page);
  assert.notEqual(title, 'Unable to generate AI recommendation');
  const open = ada.titles.filter((t) => t !== 'File the old receipts');
  assert.ok(
    open.some((t) => title.includes(t)),
    `"${title}" names one of the open tasks`,
  );

  const { tasks } = await ada.api('/api/tasks');
  const count = (test) => String(tasks.filter(test).length);
  assert.equal(await figure(page, 'Total Tasks'), String(tasks.length));
  assert.equal(
    await figure(page, 'Completed'),
    count((t) => t.status === 'completed'),
  );
  assert.equal(
    await figure(page, 'Pending'),
    count((t) => t.status === 'pending'),
  );
  assert.equal(
    await figure(page, 'High Priority'),
    count((t) => ['high', 'urgent'].includes(t.priority)),
  );
  assert.equal(await figure(page, 'Completion Rate'), '25%');
  assert.equal(await figure(page, 'Notes Created'), '0');

  const timeline = page.getByRole('region', { name: 'Upcoming Tasks' }).getByRole('listitem');
  assert.deepEqual(
    (await timeline.allInnerTexts()).map((row) => row.split('\n')[0].trim()),
    ['Today', 'Tomorrow'],
  );
});

test("after sign-out and another user's sign-in, nothing of the first user's home shows", async () => {
  const ada = await accountWith('home-a', 'Ada Lovelace', adaTasks);
  const bo = await accountWith('home-b', 'Bo Chen', [
    { title: 'Sort the onboarding checklist', priority: 'medium', status: 'pending' },
  ]);
  const page = await harness.open('/login');
  await signIn(page, ada);
  await recommendationTitle(page);

  // Ada's next recommendation is held back until Bo is signed in, so it arrives late.
  let release;
  const held = new Promise((resolve) => (release = resolve));
  let holding = true;
  await page.route(
    (url) => url.pathname === '/api/chat/conversations',
    async (route) => {
      if (holding) await held;
      await route.continue();
    },
  );
  await page.getByRole('button', { name: 'Regenerate' }).click();

  // Within the page, as the next person at the machine would: back to sign-in, then in as Bo.
  await page.evaluate(() => {
    history.pushState({}, '', '/login');
    dispatchEvent(new PopStateEvent('popstate'));
  });
  await page.getByRole('button', { name: 'Sign In' }).waitFor();
  holding = false;
  await signIn(page, bo);
  await page.getByRole('heading', { level: 1, name: /Bo\.$/ }).waitFor();
  const title = await recommendationTitle(page);
  assert.match(title, /onboarding checklist/);
  release();
  await page.waitForTimeout(1500);

  const shown = await page.getByRole('main').innerText();
  for (const text of ['Ada', ...ada.titles]) assert.ok(!shown.includes(text), `"${text}" is not shown`);
  assert.equal(await figure(page, 'Total Tasks'), '1');
  assert.equal(await recommendationTitle(page), title);
});

const SIZES = [
  { width: 800, height: 600 },
  { width: 700, height: 900 },
  { width: 1280, height: 800 },
  { width: 390, height: 844 },
];

for (const size of SIZES) {
  test(`home loading and loaded at ${size.width}x${size.height}`, async () => {
    const ada = await accountWith('home-look', 'Ada Lovelace', adaTasks);
    const page = await freshPage(harness.browser, size);
    // The tasks answer waits until the loading picture is taken.
    let release;
    const held = new Promise((resolve) => (release = resolve));
    await page.route(
      (url) => url.pathname === '/api/tasks',
      async (route) => {
        await held;
        await route.continue();
      },
    );
    await page.addInitScript((value) => sessionStorage.setItem('wexly_token', value), ada.token);
    await page.goto(`${harness.service.origin}/home`);
    await page.locator('[data-placeholder]').first().waitFor();
    await page.evaluate(() => document.fonts.ready);
    await page.waitForTimeout(400);
    await screenshot(page, `home-loading-${size.width}x${size.height}`);
    release();
    await recommendationTitle(page);
    const wide = size.width >= 1024;
    assert.equal(
      await page.getByRole('heading', { name: 'Quick Stats' }).isVisible(),
      wide,
      'side column from 1024 pixels',
    );
    await page.waitForTimeout(600);
    await screenshot(page, `home-loaded-${size.width}x${size.height}`);
  });
}
