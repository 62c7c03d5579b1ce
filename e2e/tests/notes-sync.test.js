// Notes open in two windows of one account, in real Chromium against the real service: a save in
// one shows in the other's editor when nothing there is unsaved; with unsaved edits on both sides
// the second save asks in a dialog, and "Keep both" keeps both texts. A note deleted in one window
// takes the other back to the library, or asks there what becomes of text it never saved.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { screenshot } from '../support/browser.js';
import { openSignedIn, registerAccount, useHarness } from '../support/harness.js';
import { settle } from '../support/look.js';
import { sizeTag } from '../support/lookSizes.js';
import { until } from '../support/until.js';

const harness = useHarness();
const DIALOG = 'This note was changed on another device';
const DELETED = 'This note was deleted on another device';

/** The body as the editor draws it, line by line. */
function shownText(page) {
  return page
    .getByLabel('Note content')
    .evaluate((el) => [...el.querySelectorAll('.cm-line')].map((line) => line.textContent).join('\n'));
}

async function storedContent(account, id) {
  const note = await harness.service.api(`/api/notes/${id}`, { token: account.token });
  return note.content;
}

/** A note made on the service, open in `count` windows of the account, each with the caret in its body. */
async function openInWindows(tag, content, count, viewport) {
  const account = await registerAccount(harness.service, { tag });
  const note = await harness.service.api('/api/notes', {
    token: account.token,
    method: 'POST',
    body: { title: 'Shared', content, is_pinned: false },
  });
  const pages = [];
  for (let i = 0; i < count; i += 1) {
    const page = await openSignedIn(harness, account.token, `/notes?note=${note.id}`, viewport);
    await page.getByLabel('Note content').waitFor();
    pages.push(page);
  }
  return { account, note, pages };
}

/**
 * Types `text` at the end of line `line` and saves it, the save held back from the service until
 * `release` is called: a deletion elsewhere then comes while the save is under way, its text not
 * yet stored.
 */
async function typeWithSaveHeld(page, line, text) {
  const held = [];
  let holding = true;
  await page.route('**/api/notes/*', (route) =>
    holding && route.request().method() === 'PUT' ? held.push(route) : route.continue(),
  );
  await caretAtEndOfLine(page, line);
  await page.keyboard.type(text);
  await page.keyboard.press('Control+s');
  await until(() => held.length === 1, 'the save going out');
  return {
    async release() {
      holding = false;
      for (const route of held) await route.continue();
    },
  };
}

/** The label of the element that has the focus, or its words when it has none. */
function focused(page) {
  return page.evaluate(() => document.activeElement?.getAttribute('aria-label') ?? document.activeElement?.textContent);
}

/** Checks that the dialog is inside the narrow window, and pictures the page as `name`. */
async function fitsNarrowWindow(page, dialog, viewport, name) {
  const box = await dialog.boundingBox();
  assert.ok(box.x >= 0 && box.x + box.width <= viewport.width, 'the dialog is inside the window');
  await settle(page);
  await screenshot(page, `${name}-${sizeTag(viewport)}`);
}

/** Presses `label` in the open dialog; once it has closed, the focus is back in the text. */
async function choose(page, dialog, label) {
  await dialog.getByRole('button', { name: label }).click();
  await dialog.waitFor({ state: 'detached' });
  assert.equal(await focused(page), 'Note content', 'focus is back in the text');
}

/** Puts the caret at the end of line `line` (from 1) of the body. */
async function caretAtEndOfLine(page, line) {
  await page.getByLabel('Note content').click();
  await page.keyboard.press('Control+Home');
  for (let i = 1; i < line; i += 1) await page.keyboard.press('ArrowDown');
  await page.keyboard.press('End');
}

test('a note saved in one window shows at once in another where nothing is unsaved', async () => {
  const { account, note, pages } = await openInWindows('sync-follow', 'start', 2);
  const [one, other] = pages;
  await caretAtEndOfLine(one, 1);
  await one.keyboard.type(' and more');
  await one.keyboard.press('Control+s');
  await until(async () => (await storedContent(account, note.id)) === 'start and more', 'the save');
  await until(async () => (await shownText(other)) === 'start and more', 'the other window following it');
  assert.equal(await other.getByRole('dialog').count(), 0);
});

test('with unsaved edits in both windows, the second save asks, and "Keep both" keeps both texts', async () => {
  const viewport = { width: 800, height: 600 };
  const { account, note, pages } = await openInWindows('sync-both', 'line one\nline two\nline three', 2, viewport);
  const [first, second] = pages;
  await caretAtEndOfLine(first, 1);
  await first.keyboard.type(' from the first');
  await caretAtEndOfLine(second, 3);
  await second.keyboard.type(' from the second');
  await first.keyboard.press('Control+s');
  const firstOnly = 'line one from the first\nline two\nline three';
  await until(async () => (await storedContent(account, note.id)) === firstOnly, 'the first save');
  // The second window may have heard of the first save already and be asking; if not, its save asks.
  await second.keyboard.press('Control+s');

  const dialog = second.getByRole('dialog', { name: DIALOG });
  await dialog.waitFor();
  assert.equal(await focused(second), 'Keep both', 'focus moves into the dialog');
  assert.equal(await first.getByRole('dialog').count(), 0, 'the first save asks nothing');
  await settle(second);
  await screenshot(second, `notes-conflict-${sizeTag(viewport)}`);

  await choose(second, dialog, 'Keep both');
  const both = 'line one from the first\nline two\nline three from the second';
  await until(async () => (await storedContent(account, note.id)) === both, 'both texts saved');
  assert.equal(await shownText(second), both);
  await until(async () => (await shownText(first)) === both, 'the first window following the joined text');
});

test('the dialog fits a narrow window', async () => {
  const viewport = { width: 390, height: 844 };
  const { account, note, pages } = await openInWindows('sync-narrow', 'one\ntwo', 1, viewport);
  const [page] = pages;
  await caretAtEndOfLine(page, 2);
  await page.keyboard.type(' here');
  await harness.service.api(`/api/notes/${note.id}`, {
    token: account.token,
    method: 'PUT',
    body: { title: 'Shared', content: 'one there\ntwo' },
  });
  const dialog = page.getByRole('dialog', { name: DIALOG });
  await dialog.waitFor();
  await fitsNarrowWindow(page, dialog, viewport, 'notes-conflict');
  await dialog.getByRole('button', { name: 'Take theirs' }).click();
  assert.equal(await shownText(page), 'one there\ntwo');
});

test('a note deleted in one window takes the other, where nothing is unsaved, back to the library with a notice', async () => {
  const { account, pages } = await openInWindows('sync-gone', 'nothing new', 2);
  const [first, second] = pages;
  await first.getByRole('button', { name: 'Delete note' }).click();
  await first.getByText('0 documents').waitFor();
  await second.getByText('0 documents').waitFor();
  await second.getByRole('status').filter({ hasText: DELETED }).waitFor();
  await settle(second);
  await screenshot(second, `notes-deleted-notice-${sizeTag(second.viewportSize())}`);
  assert.equal(await first.getByText(DELETED).count(), 0, 'the window that deleted it is told nothing');
  assert.equal(await second.getByRole('dialog').count(), 0);
  assert.deepEqual(await harness.service.api('/api/notes', { token: account.token }), []);
});

test('a note deleted in one window while the other saves asks there; "Keep as a new note" goes on in a new note', async () => {
  const viewport = { width: 800, height: 600 };
  const { account, note, pages } = await openInWindows('sync-deleted', 'line one\nline two', 2, viewport);
  const [first, second] = pages;
  const save = await typeWithSaveHeld(second, 2, ' kept');
  await first.getByRole('button', { name: 'Delete note' }).click();

  const dialog = second.getByRole('dialog', { name: DELETED });
  await dialog.waitFor();
  await save.release();
  assert.equal(await focused(second), 'Keep as a new note', 'focus moves into the dialog');
  await settle(second);
  await screenshot(second, `notes-deleted-${sizeTag(viewport)}`);

  await choose(second, dialog, 'Keep as a new note');
  const [kept] = await harness.service.api('/api/notes', { token: account.token });
  assert.notEqual(kept.id, note.id);
  assert.deepEqual([kept.title, kept.content], ['Shared', 'line one\nline two kept']);

  await second.keyboard.type(' and more');
  await second.keyboard.press('Control+s');
  await until(
    async () => (await storedContent(account, kept.id)) === 'line one\nline two kept and more',
    'the next save',
  );
  await first.getByRole('button', { name: /Shared/ }).waitFor();
  assert.equal(await second.getByRole('dialog').count(), 0);
});

test('the deleted-note dialog fits a narrow window, and "Discard" goes back to the library', async () => {
  const viewport = { width: 390, height: 844 };
  const { account, note, pages } = await openInWindows('sync-deleted-narrow', 'one\ntwo', 1, viewport);
  const [page] = pages;
  const save = await typeWithSaveHeld(page, 2, ' here');
  await harness.service.api(`/api/notes/${note.id}`, { token: account.token, method: 'DELETE' });

  const dialog = page.getByRole('dialog', { name: DELETED });
  await dialog.waitFor();
  await save.release();
  await fitsNarrowWindow(page, dialog, viewport, 'notes-deleted');

  await dialog.getByRole('button', { name: 'Discard' }).click();
  await page.getByText('0 documents').waitFor();
  assert.deepEqual(await harness.service.api('/api/notes', { token: account.token }), []);
});
