// The task board in Chromium against the real service: seeding, creating, dragging, editing,
// deleting, task links and adding the assistant's suggested subtasks.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { openSignedIn, registerAccount, useHarness } from '../support/harness.js';
import { seedBoard } from '../support/seedBoard.js';

const harness = useHarness();

/** A fresh account on its board; the first visit seeds the columns. */
async function openBoard(tag, pathname = '/tasks', viewport) {
  const account = await registerAccount(harness.service, { tag });
  const page = await openSignedIn(harness, account.token, pathname, viewport);
  await page.getByRole('region', { name: 'Done' }).waitFor();
  const api = (apiPath, options = {}) => harness.service.api(apiPath, { token: account.token, ...options });
  const columns = Object.fromEntries((await api('/api/tasks/columns')).map((c) => [c.name, c.id]));
  return { account, page, api, columns };
}

async function until(check, what) {
  for (let i = 0; i < 50; i++) {
    if (await check()) return;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  assert.fail(`never happened: ${what}`);
}

const centre = (box) => ({ x: box.x + box.width / 2, y: box.y + box.height / 2 });

/** Presses at `from`, passes the 8 px that start a drag, slides to `to` in small steps and lets go. */
const drag = {
  async mouse(page, from, to) {
    await page.mouse.move(from.x, from.y);
    await page.mouse.down();
    await page.mouse.move(from.x + 20, from.y, { steps: 4 });
    await page.mouse.move(to.x, to.y, { steps: 20 });
    await page.mouse.up();
  },
  // One finger, as the touch screen reports it.
  async touch(page, from, to) {
    const cdp = await page.context().newCDPSession(page);
    const touch = (type, point) => cdp.send('Input.dispatchTouchEvent', { type, touchPoints: point ? [point] : [] });
    await touch('touchStart', from);
    await touch('touchMove', { x: from.x + 20, y: from.y });
    for (let step = 1; step <= 20; step++) {
      const t = step / 20;
      await touch('touchMove', { x: from.x + 20 + (to.x - from.x - 20) * t, y: from.y + (to.y - from.y) * t });
      await page.waitForTimeout(16);
    }
    await touch('touchEnd');
    await cdp.detach();
  },
};

test('a fresh board gets the three columns once; a task is created with its deadline', async () => {
  const { page, api, columns } = await openBoard('create');
  assert.deepEqual(Object.keys(columns), ['On Deck', 'In Progress', 'Done']);

  await page.getByRole('button', { name: 'New Task', exact: true }).click();
  const dialog = page.getByRole('dialog', { name: 'Create New Task' });
  await dialog.getByPlaceholder('Enter task title...').fill('Write the launch note');
  await dialog.getByPlaceholder('Enter task description...').fill('One page');
  await dialog.getByPlaceholder('e.g. BACKEND').fill('docs');
  await dialog.getByLabel('Deadline').fill('2031-05-17');
  await dialog.getByRole('button', { name: 'Create Task', exact: true }).click();

  const card = page
    .getByRole('region', { name: 'On Deck' })
    .getByRole('button', { name: 'Write the launch note', exact: true });
  await card.waitFor();
  assert.match(await card.innerText(), /DOCS[\s\S]*May 17/);
  const [task] = (await api('/api/tasks')).tasks;
  assert.equal(task.due_date, '2031-05-17');
  assert.equal(task.category, 'DOCS');
  assert.equal(task.column_id, columns['On Deck']);

  await page.reload();
  await page.getByRole('button', { name: 'Write the launch note', exact: true }).waitFor();
  assert.equal((await api('/api/tasks/columns')).length, 3);
});

for (const input of ['mouse', 'touch']) {
  test(`a card dragged by ${input} from "On Deck" to "Done" is moved on the service`, async () => {
    const viewport = { width: 1280, height: 800, hasTouch: input === 'touch' };
    const { page, api, columns } = await openBoard(`drag-${input}`, '/tasks', viewport);
    const task = await api('/api/tasks', {
      method: 'POST',
      body: { title: 'Drag me', column_id: columns['On Deck'], priority: 'high', status: 'pending', position: 0 },
    });
    await page.reload();
    const from = await page.getByRole('button', { name: 'Drag me', exact: true }).boundingBox();
    const to = await page.getByTestId(`drop-${columns.Done}`).boundingBox();
    await drag[input](page, centre(from), { x: centre(to).x, y: to.y + 80 });

    await page.getByRole('region', { name: 'Done' }).getByRole('button', { name: 'Drag me', exact: true }).waitFor();
    await until(
      async () => (await api(`/api/tasks/${task.id}`)).column_id === columns.Done,
      'the move reached the service',
    );
    // The release that ended the drag opened nothing.
    assert.equal(await page.getByRole('dialog').count(), 0);
  });
}

test("in columns too long to draw whole, a card dropped on another column's card lands at that column's end", async () => {
  const account = await registerAccount(harness.service, { tag: 'long' });
  const columns = await seedBoard(harness.service, account.token, 300);
  const api = (apiPath, options = {}) => harness.service.api(apiPath, { token: account.token, ...options });
  const doneBefore = (await api('/api/tasks')).tasks.filter((task) => task.column_id === columns.Done).length;
  const page = await openSignedIn(harness, account.token, '/tasks');
  const card = page.getByRole('region', { name: 'On Deck' }).locator('[data-task-id]').first();
  const id = await card.getAttribute('data-task-id');
  const onto = page.getByRole('region', { name: 'Done' }).locator('[data-task-id]').nth(1);
  await drag.mouse(page, centre(await card.boundingBox()), centre(await onto.boundingBox()));

  await until(async () => (await api(`/api/tasks/${id}`)).column_id === columns.Done, 'the move reached the service');
  const done = (await api('/api/tasks')).tasks.filter((task) => task.column_id === columns.Done);
  assert.equal(done.length, doneBefore + 1);
  assert.equal(done.at(-1).id, id, 'the card stands last in "Done"');
  const area = page.getByTestId(`drop-${columns.Done}`);
  await area.evaluate((element) => element.scrollTo({ top: element.scrollHeight }));
  await area.locator(`[data-task-id="${id}"]`).waitFor();
});

test('in columns too long to draw whole, Tab reaches every card in turn and in view, Shift+Tab comes back, Enter opens', async () => {
  const account = await registerAccount(harness.service, { tag: 'keys' });
  const columns = await seedBoard(harness.service, account.token, 240);
  const listed = (await harness.service.api('/api/tasks', { token: account.token })).tasks;
  const deck = listed.filter((task) => task.column_id === columns['On Deck']);
  const next = listed.find((task) => task.column_id === columns['In Progress']);
  const page = await openSignedIn(harness, account.token, '/tasks');
  const area = page.getByTestId(`drop-${columns['On Deck']}`);
  await area.locator(`[data-task-id="${deck[0].id}"]`).focus();

  /** The focused card's id, and whether it stands inside the column's scrolled view. */
  const focused = () =>
    area.evaluate((scroller) => {
      const card = document.activeElement;
      const box = card.getBoundingClientRect();
      const view = scroller.getBoundingClientRect();
      return { id: card.dataset.taskId, inView: box.top >= view.top - 1 && box.bottom <= view.bottom + 1 };
    });
  for (const task of [...deck.slice(1), next]) {
    await page.keyboard.press('Tab');
    if (task === next) break;
    assert.deepEqual(await focused(), { id: task.id, inView: true }, `Tab to ${task.title}`);
  }
  assert.equal(await page.evaluate(() => document.activeElement.dataset.taskId), next.id);
  // Back from the next column into this one, scrolled up meanwhile: its last card is the one before.
  await area.evaluate((scroller) => scroller.scrollTo({ top: 0 }));
  await page.waitForTimeout(200);
  await page.keyboard.press('Shift+Tab');
  assert.deepEqual(await focused(), { id: deck.at(-1).id, inView: true });
  await page.keyboard.press('Enter');
  await page.getByRole('dialog', { name: deck.at(-1).title }).waitFor();
});

test('edits reach the service, 37 % stays 37 %, an emptied deadline is cleared, and delete asks first', async () => {
  const { page, api, columns } = await openBoard('edit');
  const task = await api('/api/tasks', {
    method: 'POST',
    body: {
      title: 'Old',
      column_id: columns['On Deck'],
      priority: 'low',
      status: 'pending',
      position: 0,
      due_date: '2031-01-02',
    },
  });
  await page.reload();
  await page.getByRole('button', { name: 'Old', exact: true }).click();
  const dialog = page.getByRole('dialog', { name: 'Old' });
  await dialog.getByRole('button', { name: 'Edit Task', exact: true }).click();
  await dialog.getByLabel('Title').fill('New');
  await dialog.getByLabel('Category').fill('ops');
  await dialog.getByLabel('Priority').selectOption('urgent');
  await dialog.getByLabel('Progress').fill('37');
  await dialog.getByLabel('Deadline').fill('');
  await dialog.getByRole('button', { name: 'Save Changes', exact: true }).click();
  await dialog.waitFor({ state: 'detached' });

  await until(async () => (await api(`/api/tasks/${task.id}`)).title === 'New', 'the save reached the service');
  const stored = await api(`/api/tasks/${task.id}`);
  assert.deepEqual(
    [stored.category, stored.priority, stored.status, stored.progress, stored.due_date],
    ['OPS', 'urgent', 'in_progress', 37, null],
  );
  await page.reload();
  const card = page.getByRole('button', { name: 'New', exact: true });
  assert.match(await card.innerText(), /OPS[\s\S]*37%/);

  await card.click();
  // The harness accepts every box and keeps its text.
  await page
    .getByRole('dialog', { name: 'New', exact: true })
    .getByRole('button', { name: 'Delete Task', exact: true })
    .click();
  await card.waitFor({ state: 'detached' });
  assert.deepEqual(page.dialogs, ['Are you sure you want to delete this task?']);
  assert.equal((await api('/api/tasks')).tasks.length, 0);
});

test('"/tasks?task={id}" opens that task once the board is in', async () => {
  const account = await registerAccount(harness.service, { tag: 'link' });
  const api = (apiPath, options = {}) => harness.service.api(apiPath, { token: account.token, ...options });
  const column = await api('/api/tasks/columns', { method: 'POST', body: { name: 'Mine', position: 0 } });
  const task = await api('/api/tasks', {
    method: 'POST',
    body: { title: 'Linked', column_id: column.id, priority: 'medium', status: 'pending', position: 0 },
  });
  const page = await openSignedIn(harness, account.token, `/tasks?task=${task.id}`);
  await page.getByRole('dialog', { name: 'Linked' }).waitFor();
});

test('the breakdown\'s "Add All" creates the suggested subtasks on the service', async () => {
  const { page, api, columns } = await openBoard('breakdown');
  await api('/api/tasks', {
    method: 'POST',
    body: {
      title: 'Fix the login crash',
      column_id: columns['On Deck'],
      priority: 'high',
      status: 'pending',
      position: 0,
    },
  });
  await page.reload();
  const panel = page.getByRole('complementary', { name: 'Task assistant' });
  await panel.getByRole('button', { name: 'Generate Task Breakdown', exact: true }).click();
  const addAll = panel.getByRole('button', { name: /^Add All \d+ Tasks$/ });
  await addAll.waitFor();
  const count = Number((await addAll.innerText()).match(/\d+/)[0]);
  await addAll.click();
  await panel.getByText(`Successfully added ${count} tasks to "On Deck"!`).waitFor();
  await until(async () => (await api('/api/tasks')).tasks.length === count + 1, 'the subtasks reached the service');
  await page
    .getByRole('region', { name: 'On Deck' })
    .getByText(`${String(count + 1).padStart(2, '0')}`)
    .waitFor();
});
