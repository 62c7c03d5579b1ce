// The knowledge base and analytics in real Chromium against the real service: a document added with
// tags is found by a tag, opening it counts a view on the service, it is edited, downloaded and
// deleted; analytics shows the counts the service holds.
import assert from 'node:assert/strict';
import { readFile } from 'node:fs/promises';
import { test } from 'node:test';
import { openSignedIn, registerAccount, useHarness } from '../support/harness.js';
import { until } from '../support/until.js';
import { seedBoard } from '../support/seedBoard.js';

const harness = useHarness();

function storedDocuments(account) {
  return harness.service.api('/api/knowledge/documents', { token: account.token });
}

test('a document is added with tags, found by a tag, viewed, edited, downloaded and deleted', async () => {
  const account = await registerAccount(harness.service, { tag: 'knowledge' });
  const page = await openSignedIn(harness, account.token, '/knowledge');
  await page.getByText('No documents found').waitFor();

  await page.getByRole('button', { name: 'New Document' }).click();
  const form = page.getByRole('dialog', { name: 'Add New Document' });
  await form.getByLabel('Title').fill('Über den Release');
  await form.getByLabel('Type').selectOption('markdown');
  await form.getByLabel('Category').fill('Engineering');
  await form.getByLabel('Content').fill('# Steps\nTag the build, then ship.');
  await form.getByLabel('Tags (comma separated)').fill(' deploy ,, Checklist ,');
  await form.getByRole('button', { name: 'Add Document' }).click();
  const card = page.getByRole('button', { name: 'Über den Release' });
  await card.waitFor();
  const [stored] = await storedDocuments(account);
  assert.deepEqual(stored.tags, ['deploy', 'Checklist']);
  assert.equal(stored.author, 'User');
  assert.equal(stored.views, 0);

  const search = page.getByPlaceholder('Search documents, tags...');
  await search.fill('nothing like it');
  await page.getByText('No documents found').waitFor();
  await search.fill('CHECK');
  await card.waitFor();

  await card.click();
  const detail = page.getByRole('dialog', { name: 'Über den Release' });
  await detail.waitFor();
  await until(async () => (await storedDocuments(account))[0].views === 1, 'the view to be counted on the service');
  await until(async () => (await card.getByLabel('1 views').count()) === 1, 'the card to show the new count');

  const downloading = page.waitForEvent('download');
  await detail.getByRole('button', { name: 'Download' }).click();
  const download = await downloading;
  assert.equal(download.suggestedFilename(), 'Über den Release.md');
  assert.equal(await readFile(await download.path(), 'utf8'), '# Steps\nTag the build, then ship.');

  await detail.getByRole('button', { name: 'Edit Document' }).click();
  const edit = page.getByRole('dialog', { name: 'Edit Document' });
  await edit.getByLabel('Title').fill('Release steps');
  await edit.getByRole('button', { name: 'Save Changes' }).click();
  await page.getByRole('dialog', { name: 'Release steps' }).waitFor();
  const [edited] = await storedDocuments(account);
  assert.equal(edited.title, 'Release steps');
  assert.deepEqual(edited.tags, ['deploy', 'Checklist']);

  // The page accepts the confirmation.
  await page.getByRole('dialog', { name: 'Release steps' }).getByRole('button', { name: 'Delete' }).click();
  await page.getByText('No documents found').waitFor();
  assert.deepEqual(await storedDocuments(account), []);
  assert.ok(page.dialogs.some((message) => message.startsWith('Delete "Release steps"?')));
});

test('analytics shows the figures counted from what the service holds for the same user', async () => {
  const account = await registerAccount(harness.service, { tag: 'analytics' });
  await seedBoard(harness.service, account.token, 23);
  const api = (path, options) => harness.service.api(path, { token: account.token, ...options });
  const collection = await api('/api/notes/collections', { method: 'POST', body: { name: 'Trips' } });
  for (const title of ['One', 'Two']) {
    await api('/api/notes', { method: 'POST', body: { title, content: 'x', collection_id: collection.id } });
  }
  // Someone else's records never count.
  const stranger = await registerAccount(harness.service, { tag: 'analytics-other' });
  await seedBoard(harness.service, stranger.token, 5);

  const { tasks } = await api('/api/tasks');
  const columns = await api('/api/tasks/columns');
  const count = (test) => tasks.filter(test).length;
  const completed = count((t) => t.status === 'completed');
  const rate = Math.round((completed / tasks.length) * 100);

  const page = await openSignedIn(harness, account.token, '/analytics');
  await page.getByRole('heading', { name: 'Analytics' }).waitFor();
  const card = (name) => page.getByRole('group', { name }).first();
  assert.equal(await card('Total Tasks').locator('p').first().textContent(), String(tasks.length));
  assert.match(await card('Total Tasks').textContent(), new RegExp(`${count((t) => t.status === 'pending')} pending`));
  assert.match(await card('Completed').textContent(), new RegExp(`^.*${rate}%.*${completed}Completed`));
  assert.match(await card('Notes Created').textContent(), /1 collections2Notes Created/);
  const high = count((t) => t.priority === 'high' || t.priority === 'urgent');
  assert.match(await card('High Priority').textContent(), new RegExp(`${high}High Priority$`));
  for (const column of columns) {
    const inColumn = count((t) => t.column_id === column.id);
    await page.getByRole('img', { name: `${column.name}: ${inColumn}` }).waitFor();
  }
  const recent = page.locator('section[aria-label="Recent Tasks"] li p:first-child');
  assert.deepEqual(
    await recent.allTextContents(),
    tasks.slice(0, 5).map((t) => t.title),
  );
});
