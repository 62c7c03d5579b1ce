// Two windows of one account side by side, in real Chromium against the real service: what one
// adds shows in the other without a reload, and an edit started before a change made elsewhere is
// refused on saving, kept in its form and explained.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { screenshot } from '../support/browser.js';
import { openSignedIn, registerAccount, useHarness } from '../support/harness.js';
import { settle } from '../support/look.js';
import { sizeTag } from '../support/lookSizes.js';

const harness = useHarness();
const WIDE = { width: 800, height: 600 };
const NARROW = { width: 390, height: 844 };

/** One account open at `pathname` in two windows; each window is marked so that a reload would show. */
async function twoWindows(tag, pathname, sizes, ready) {
  const account = await registerAccount(harness.service, { tag });
  // Opened together, as when two windows are restored at once.
  const pages = await Promise.all(
    sizes.map(async (size) => {
      const page = await openSignedIn(harness, account.token, pathname, size);
      await ready(page);
      await page.evaluate(() => (window.stillTheSamePage = true));
      return page;
    }),
  );
  return { account, pages };
}

/** The board is drawn, wide (every column) or narrow (one column at a time). */
const boardReady = (page) => page.getByRole('button', { name: 'New Task', exact: true }).waitFor();

/** Waits for the card named `name` in the page, which must not have been reloaded to show it, and pictures it. */
async function followed(page, name, picture) {
  await page.getByRole('button', { name }).waitFor();
  assert.equal(await page.evaluate(() => window.stillTheSamePage), true, 'the page was not reloaded');
  await settle(page);
  await screenshot(page, picture);
}

test('a task created in one window appears on the other board without a reload', async () => {
  const { account, pages } = await twoWindows('live-tasks', '/tasks', [WIDE, NARROW], boardReady);
  const [one, other] = pages;
  const columns = await harness.service.api('/api/tasks/columns', { token: account.token });
  assert.deepEqual(
    columns.map((column) => column.name),
    ['On Deck', 'In Progress', 'Done'],
    'two windows opening an empty board together get one set of columns',
  );

  await one.getByRole('button', { name: 'New Task', exact: true }).click();
  const dialog = one.getByRole('dialog', { name: 'Create New Task' });
  await dialog.getByPlaceholder('Enter task title...').fill('Call the printer');
  await dialog.getByRole('button', { name: 'Create Task' }).click();

  await followed(other, 'Call the printer', `live-board-${sizeTag(NARROW)}`);
  await settle(one);
  await screenshot(one, `live-board-${sizeTag(WIDE)}`);
});

test('a document added in one window appears in the other library without a reload', async () => {
  const libraryReady = (page) => page.getByText('No documents found').waitFor();
  const { pages } = await twoWindows('live-knowledge', '/knowledge', [WIDE, NARROW], libraryReady);
  const [one, other] = pages;

  await one.getByRole('button', { name: 'New Document' }).click();
  const form = one.getByRole('dialog', { name: 'Add New Document' });
  await form.getByLabel('Title').fill('Printer contacts');
  await form.getByLabel('Content').fill('Call Mira before noon.');
  await form.getByRole('button', { name: 'Add Document' }).click();

  await followed(other, 'Printer contacts', `live-knowledge-${sizeTag(NARROW)}`);
});

test('a task edit saved after the task changed in the other window is refused, kept and explained', async () => {
  const account = await registerAccount(harness.service, { tag: 'live-stale' });
  const [deck] = await harness.service.api('/api/tasks/columns/defaults', { token: account.token, method: 'POST' });
  await harness.service.api('/api/tasks', {
    token: account.token,
    method: 'POST',
    body: { title: 'Order paper', column_id: deck.id, priority: 'medium', status: 'pending', position: 0 },
  });
  const one = await openSignedIn(harness, account.token, '/tasks', NARROW);
  const other = await openSignedIn(harness, account.token, '/tasks', WIDE);
  await Promise.all([boardReady(one), boardReady(other)]);

  await one.getByRole('button', { name: 'Order paper' }).click();
  const mine = one.getByRole('dialog', { name: 'Order paper' });
  await mine.getByRole('button', { name: 'Edit Task' }).click();
  await mine.getByLabel('Description').fill('A4, two boxes');

  await other.getByRole('button', { name: 'Order paper' }).click();
  const theirs = other.getByRole('dialog', { name: 'Order paper' });
  await theirs.getByRole('button', { name: 'Edit Task' }).click();
  await theirs.getByLabel('Title').fill('Order paper today');
  await theirs.getByRole('button', { name: 'Save Changes' }).click();
  await one.getByRole('button', { name: 'Order paper today' }).waitFor();

  await mine.getByRole('button', { name: 'Save Changes' }).click();
  const back = one.getByRole('dialog', { name: 'Order paper today' });
  await back
    .getByText('This task was changed on another device. Your changes are kept; review and save again.')
    .waitFor();
  assert.equal(await back.getByLabel('Description').inputValue(), 'A4, two boxes');
  assert.deepEqual(one.dialogs, [], 'no alert');
  await settle(one);
  await screenshot(one, `live-stale-task-${sizeTag(NARROW)}`);

  await back.getByRole('button', { name: 'Save Changes' }).click();
  await back.waitFor({ state: 'detached' });
  const [stored] = (await harness.service.api('/api/tasks', { token: account.token })).tasks;
  assert.equal(stored.description, 'A4, two boxes');
  assert.equal(stored.title, 'Order paper', 'the form kept the title the edit began with');
});
