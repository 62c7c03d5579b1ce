// Notes in real Chromium against the real service: typed keys land at the caret, what is typed
// survives a reload, even one right after typing, formatting, preview, action items become tasks, a
// note opens by its address, and deletion.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { openSignedIn, registerAccount, useHarness } from '../support/harness.js';
import { until } from '../support/until.js';

const harness = useHarness();

/** Creates a note through the library's "Quick Add" and waits for the editor. */
async function createNote(page) {
  await page.getByRole('button', { name: 'Quick Add' }).click();
  await page.getByLabel('Note content').waitFor();
}

/** The notes the service holds for the account. */
function storedNotes(account) {
  return harness.service.api('/api/notes', { token: account.token });
}

/** The body as the editor draws it, line by line: the whole text of a short note. */
function shownText(body) {
  return body.evaluate((el) => [...el.querySelectorAll('.cm-line')].map((line) => line.textContent).join('\n'));
}

/** Drags the pointer across the first place where `text` is drawn in the body, as a user selects it. */
async function dragAcross(page, body, text) {
  const span = await body.evaluate((el, wanted) => {
    const walker = document.createTreeWalker(el, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node; node = walker.nextNode()) {
      const at = node.data.indexOf(wanted);
      if (at < 0) continue;
      const range = document.createRange();
      range.setStart(node, at);
      range.setEnd(node, at + wanted.length);
      const box = range.getBoundingClientRect();
      return { from: box.left + 1, to: box.right - 1, y: box.top + box.height / 2 };
    }
    return null;
  }, text);
  assert.ok(span, `"${text}" is drawn in the body`);
  await page.mouse.move(span.from, span.y);
  await page.mouse.down();
  await page.mouse.move(span.to, span.y, { steps: 5 });
  await page.mouse.up();
}

test('typed text is saved without leaving the editor, survives a reload, and previews as Markdown', async () => {
  const account = await registerAccount(harness.service, { tag: 'notes-type' });
  const page = await openSignedIn(harness, account.token, '/notes');
  await createNote(page);

  await page.getByLabel('Title').fill('Trip plan');
  const body = page.getByLabel('Note content');
  await body.fill('');
  await body.pressSequentially('# Packing\n\nBring **boots**');
  await page.getByText('Saved', { exact: true }).waitFor();
  await until(async () => (await storedNotes(account))[0]?.content === '# Packing\n\nBring **boots**', 'the save');

  await page.reload();
  await page.getByRole('button', { name: /Trip plan/ }).click();
  assert.equal(await shownText(page.getByLabel('Note content')), '# Packing\n\nBring **boots**');

  await page.getByRole('button', { name: 'Preview' }).click();
  const preview = page.getByTestId('note-preview');
  assert.equal(await preview.locator('h1').textContent(), 'Packing');
  assert.equal(await preview.locator('strong').textContent(), 'boots');
});

/** A note made on the service and opened in the editor by its address. */
async function openNewNote(account, content) {
  const note = await harness.service.api('/api/notes', {
    token: account.token,
    method: 'POST',
    body: { title: 'Leaving', content, is_pinned: false },
  });
  const page = await openSignedIn(harness, account.token, `/notes?note=${note.id}`);
  const body = page.getByLabel('Note content');
  await body.waitFor();
  await body.click();
  await page.keyboard.press('Control+End');
  return { note, page, body };
}

test('text typed just before a reload or a close goes out with the page and is there afterwards', async () => {
  const account = await registerAccount(harness.service, { tag: 'notes-leave' });
  const { note, page, body } = await openNewNote(account, 'Started');
  // Well inside the second that the editor waits for a pause in typing.
  await body.pressSequentially(' and finished');
  await page.reload();
  await until(async () => (await storedNotes(account))[0]?.content === 'Started and finished', 'the save on reload');

  const again = await openSignedIn(harness, account.token, `/notes?note=${note.id}`);
  const field = again.getByLabel('Note content');
  assert.equal(await shownText(field), 'Started and finished');
  await field.press('Control+End');
  await field.pressSequentially(', then closed');
  await again.close({ runBeforeUnload: true });
  await until(
    async () => (await storedNotes(account))[0]?.content === 'Started and finished, then closed',
    'the save on closing',
  );
});

test('keys land where the caret is: in the middle of a line, over a selection, right after a click', async () => {
  const account = await registerAccount(harness.service, { tag: 'notes-caret' });
  const { page, body } = await openNewNote(account, 'first line\nsecond line');
  await page.keyboard.press('Home');
  await page.keyboard.type('a ');
  for (let i = 0; i < 'second'.length; i += 1) await page.keyboard.press('Shift+ArrowRight');
  await page.keyboard.type('café');
  assert.equal(await shownText(body), 'first line\na café line');

  const end = await body.evaluate((el) => {
    const text = el.querySelector('.cm-line').firstChild;
    const range = document.createRange();
    range.setStart(text, 0);
    range.setEnd(text, 'first'.length);
    const box = range.getBoundingClientRect();
    return { x: box.right, y: box.top + box.height / 2 };
  });
  await page.mouse.click(end.x, end.y);
  await page.keyboard.type(',');
  assert.equal(await shownText(body), 'first, line\na café line');

  await page.keyboard.press('Control+z');
  assert.equal(await shownText(body), 'first line\na café line');
  await until(async () => (await storedNotes(account))[0]?.content === 'first line\na café line', 'the save');
});

test('a note too large to go out with the page asks before the page goes', async () => {
  const account = await registerAccount(harness.service, { tag: 'notes-leave-big' });
  const { page, body } = await openNewNote(account, 'word '.repeat(16000));
  await body.pressSequentially(' end');
  await page.reload();
  await page.getByLabel('Note content').waitFor();
  assert.equal(page.dialogs.length, 1, 'the browser asked before leaving');
});

test('a word selected with the pointer is bolded from the toolbar, one selected with the keyboard by Ctrl+I, and the change is saved', async () => {
  const account = await registerAccount(harness.service, { tag: 'notes-bold' });
  const page = await openSignedIn(harness, account.token, '/notes');
  await createNote(page);
  const body = page.getByLabel('Note content');
  await body.fill('make this bold and this slanted');

  await dragAcross(page, body, 'bold');
  await page.getByRole('button', { name: 'Bold' }).click();
  assert.equal(await shownText(body), 'make this **bold** and this slanted');
  assert.equal(await page.evaluate(() => String(document.getSelection())), '**bold**');
  // Two frames: a placement of the toolbar measured for the selection before formatting lands by then.
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  assert.equal(
    await page.getByRole('toolbar', { name: 'Format selection' }).count(),
    0,
    'formatting hides the toolbar',
  );
  assert.equal(await page.getByTestId('held-selection').textContent(), 'bold...');

  await page.keyboard.press('End');
  for (let i = 0; i < 'slanted'.length; i += 1) await page.keyboard.press('Shift+ArrowLeft');
  assert.equal(await page.getByTestId('held-selection').textContent(), 'slanted...');
  await body.press('Control+i');
  assert.equal(await shownText(body), 'make this **bold** and this *slanted*');
  await until(
    async () => (await storedNotes(account))[0]?.content === 'make this **bold** and this *slanted*',
    'the formatted text on the service',
  );
});

test('action items extracted by the assistant become tasks on the service', async () => {
  const account = await registerAccount(harness.service, { tag: 'notes-tasks' });
  await harness.service.api('/api/tasks/columns', {
    token: account.token,
    method: 'POST',
    body: { name: 'Inbox', position: 0 },
  });
  const page = await openSignedIn(harness, account.token, '/notes');
  await createNote(page);
  await page.getByLabel('Title').fill('Launch');
  // The draft's text goes key by key, not selected first: a selection would be held and sent along.
  const body = page.getByLabel('Note content');
  await body.click();
  await page.keyboard.press('Control+End');
  for (let left = (await shownText(body)).length; left > 0; left -= 1) await page.keyboard.press('Backspace');
  await page.keyboard.insertText('- [ ] Send the invoice\n- [ ] Call the printer urgently');
  await until(async () => (await storedNotes(account))[0]?.title === 'Launch', 'the saved title');

  await page.getByRole('button', { name: 'Extract Action Items' }).click();
  await page.getByText('Action Items (2)').waitFor();
  await page.getByRole('button', { name: 'Create as Tasks' }).click();
  await page.getByText('Created 2 tasks in "Inbox"!').waitFor();

  const { tasks } = await harness.service.api('/api/tasks', { token: account.token });
  assert.deepEqual(tasks.map((t) => t.title).sort(), ['Call the printer urgently', 'Send the invoice']);
  assert.ok(tasks.every((t) => t.description === 'Created from note: Launch' && t.status === 'pending'));
});

test('"/notes?note={id}" opens that note, an unknown id the library; a note can be deleted', async () => {
  const account = await registerAccount(harness.service, { tag: 'notes-open' });
  const note = await harness.service.api('/api/notes', {
    token: account.token,
    method: 'POST',
    body: { title: 'Linked note', content: 'from the chat', is_pinned: false },
  });

  const unknown = await openSignedIn(harness, account.token, '/notes?note=nope');
  await unknown.getByRole('heading', { name: 'All Notes', level: 2 }).waitFor();

  const page = await openSignedIn(harness, account.token, `/notes?note=${note.id}`);
  assert.equal(await page.getByLabel('Title').inputValue(), 'Linked note');

  await page.getByRole('button', { name: 'Delete note' }).click();
  await page.getByText('0 documents').waitFor();
  assert.deepEqual(await storedNotes(account), []);
  assert.match(page.dialogs[0], /Delete "Linked note"\?/);
});
