// The trash and the note history in Chromium against the real service: Undo right after a delete,
// Restore from the Trash section of Settings, and bringing back a note's text from its history.
// Each flow also draws its pictures at the window's size and at a phone's width.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { screenshot } from '../support/browser.js';
import { openSignedIn, registerAccount, useHarness } from '../support/harness.js';
import { settle } from '../support/look.js';
import { until } from '../support/until.js';

const harness = useHarness();

const SIZES = [
  { width: 800, height: 600 },
  { width: 390, height: 844 },
];
const tag = ({ width, height }) => `${width}x${height}`;

async function newAccount(name) {
  const account = await registerAccount(harness.service, { tag: name });
  const api = (apiPath, options = {}) => harness.service.api(apiPath, { token: account.token, ...options });
  return { account, api };
}

/** The body as the editor draws it, line by line. */
function shownText(body) {
  return body.evaluate((el) => [...el.querySelectorAll('.cm-line')].map((line) => line.textContent).join('\n'));
}

for (const size of SIZES) {
  test(`${tag(size)}: a note deleted by mistake comes back with Undo`, async () => {
    // Long enough that the toast must shorten it to fit a phone.
    const TITLE = 'Packing list for the long walk along the northern coast';
    const { account, api } = await newAccount('trash-undo');
    const note = await api('/api/notes', {
      method: 'POST',
      body: { title: TITLE, content: 'Boots, map, tent', is_pinned: false },
    });
    const page = await openSignedIn(harness, account.token, `/notes?note=${note.id}`, size);
    await page.getByLabel('Note content').waitFor();

    await page.getByRole('button', { name: 'Delete note' }).click();
    const toast = page.getByRole('status', { name: 'Note moved to trash' });
    await toast.waitFor();
    // The harness accepts every box and keeps its text.
    assert.deepEqual(page.dialogs, [`Delete "${TITLE}"? It can be restored from the trash.`]);
    await until(async () => (await api('/api/notes')).length === 0, 'the note leaving the listing');
    await page.getByText('0 documents').waitFor();
    await settle(page);
    await screenshot(page, `trash-undo-toast-${tag(size)}`);
    const box = await toast.boundingBox();
    assert.ok(box.x >= 0 && box.x + box.width <= size.width, 'the toast fits the window');
    assert.ok(await toast.getByRole('button', { name: 'Undo' }).isVisible());

    await toast.getByRole('button', { name: 'Undo' }).click();
    await page.getByRole('button', { name: new RegExp(TITLE) }).waitFor();
    await page.getByRole('status', { name: 'Note restored' }).waitFor();
    const [back] = await api('/api/notes');
    assert.deepEqual([back.id, back.title, back.content], [note.id, TITLE, 'Boots, map, tent']);
    assert.deepEqual(await api('/api/trash'), []);
  });

  test(`${tag(size)}: a deleted task is restored from Settings → Trash into its column`, async () => {
    const { account, api } = await newAccount('trash-restore');
    const columns = [];
    for (const [position, name] of ['On Deck', 'In Progress', 'Done'].entries())
      columns.push(await api('/api/tasks/columns', { method: 'POST', body: { name, position } }));
    const task = await api('/api/tasks', {
      method: 'POST',
      body: { title: 'Book the ferry', column_id: columns[1].id, priority: 'high', status: 'in_progress', position: 0 },
    });
    await api('/api/notes', { method: 'POST', body: { title: 'Old draft', content: 'x', is_pinned: false } });
    const [draft] = await api('/api/notes');
    await api(`/api/notes/${draft.id}`, { method: 'DELETE' });

    const page = await openSignedIn(harness, account.token, `/tasks?task=${task.id}`, size);
    const detail = page.getByRole('dialog', { name: 'Book the ferry' });
    await detail.getByRole('button', { name: 'Delete Task', exact: true }).click();
    await page.getByRole('status', { name: 'Task moved to trash' }).waitFor();
    assert.deepEqual(page.dialogs, ['Are you sure you want to delete this task?']);

    await page.goto(`${harness.service.origin}/settings`);
    await page.getByRole('button', { name: 'Trash', exact: true }).click();
    const list = page.getByRole('list', { name: 'Deleted items' });
    const row = list.getByRole('listitem', { name: 'Task: Book the ferry' });
    await row.waitFor();
    // Newest first: the task was deleted after the note.
    assert.deepEqual(await list.getByRole('listitem').evaluateAll((rows) => rows.map((r) => r.ariaLabel)), [
      'Task: Book the ferry',
      'Note: Old draft',
    ]);
    assert.match(await row.innerText(), /Deleted (just now|1 minute ago)[\s\S]*Removed for good in 30 days/);
    await settle(page);
    await screenshot(page, `trash-section-${tag(size)}`);

    await row.getByRole('button', { name: 'Restore Book the ferry' }).click();
    await row.waitFor({ state: 'detached' });
    const stored = await api(`/api/tasks/${task.id}`);
    assert.deepEqual([stored.column_id, stored.priority, stored.status], [columns[1].id, 'high', 'in_progress']);

    await page.goto(`${harness.service.origin}/tasks`);
    if (size.width < 768) await page.getByRole('tab', { name: /In Progress/ }).click();
    await page
      .getByRole('region', { name: 'In Progress' })
      .getByRole('button', { name: 'Book the ferry', exact: true })
      .waitFor();
  });

  test(`${tag(size)}: a note's text replaced by mistake is brought back from its history`, async () => {
    const { account, api } = await newAccount('history');
    const long = '# Trip\n\nDay one: the coast road, lunch at the harbour.\nDay two: the hills, and back by the river.';
    const note = await api('/api/notes', { method: 'POST', body: { title: 'Trip', content: long, is_pinned: false } });
    const page = await openSignedIn(harness, account.token, `/notes?note=${note.id}`, size);
    const body = page.getByLabel('Note content');
    await body.waitFor();

    // Replacing most of the text makes the service keep the text before it as a version.
    await body.click();
    await page.keyboard.press('Control+A');
    await page.keyboard.type('Pears.');
    await until(async () => (await api(`/api/notes/${note.id}`)).content === 'Pears.', 'the save');

    await page.getByRole('button', { name: 'Note history' }).click();
    const dialog = page.getByRole('dialog', { name: 'Note history' });
    const versions = dialog.getByRole('list', { name: 'Versions' });
    await versions.getByRole('button').first().waitFor();
    if (size.width < 640) await versions.getByRole('button').first().click();
    const shown = dialog.getByTestId('version-text');
    await shown.getByRole('heading', { name: 'Trip', level: 1 }).waitFor();
    await settle(page);
    await screenshot(page, `history-dialog-${tag(size)}`);

    await dialog.getByRole('button', { name: 'Restore this version' }).click();
    await dialog.waitFor({ state: 'detached' });
    assert.equal(await shownText(body), long);
    await until(async () => (await api(`/api/notes/${note.id}`)).content === long, 'the restore on the service');
    // The replaced text is kept too, so the restore can itself be undone.
    const kept = await api(`/api/notes/${note.id}/versions`);
    const texts = await Promise.all(kept.map((v) => api(`/api/notes/${note.id}/versions/${v.id}`)));
    assert.ok(texts.some((v) => v.content === 'Pears.'));

    // The editor goes on from the restored revision: a further edit saves without a collision.
    await body.click();
    await page.keyboard.press('Control+End');
    await page.keyboard.type(' Done.');
    await until(async () => (await api(`/api/notes/${note.id}`)).content === `${long} Done.`, 'the next save');
  });
}
