// Screenshots of the knowledge base and analytics at four window sizes (into e2e/artifacts/, for
// checking by eye): each screen loading and loaded, the detail and new-document dialogs, an empty
// search, and a long library scrolled, whose cards must be drawn where it is scrolled to.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { screenshot } from '../support/browser.js';
import { itemsDrawnHalfWayDown, settle } from '../support/look.js';
import { LOOK_SIZES, sizeTag } from '../support/lookSizes.js';
import { openSignedIn, registerAccount, signedInPage, useHarness } from '../support/harness.js';
import { seedBoard } from '../support/seedBoard.js';
import { seedDocuments } from '../support/seedDocuments.js';

const harness = useHarness();

const LONG_LIBRARY = 300;

let workspace;
let longLibrary;
async function seeded() {
  if (!workspace) {
    const account = await registerAccount(harness.service, { tag: 'look-knowledge' });
    await Promise.all([
      seedDocuments(harness.service, account.token, 14),
      seedBoard(harness.service, account.token, 23),
    ]);
    workspace = account;
  }
  return workspace;
}

/** Opens `pathname` with the service's answers to `held` paths held back, and pictures the loading layout. */
async function pictureLoading(token, pathname, held, name, size) {
  const page = await signedInPage(harness.browser, token, size);
  await page.route(`**${held}`, () => undefined);
  await page.goto(harness.service.origin + pathname);
  await page.locator('[data-placeholder]').first().waitFor();
  await settle(page);
  await screenshot(page, `${name}-${sizeTag(size)}`);
  await page.context().close();
}

for (const size of LOOK_SIZES) {
  test(`the knowledge base at ${sizeTag(size)}`, async () => {
    const { token } = await seeded();
    await pictureLoading(token, '/knowledge', '/api/knowledge/summaries', 'knowledge-loading', size);

    const page = await openSignedIn(harness, token, '/knowledge', size);
    await page.getByRole('heading', { name: 'Knowledge Base' }).waitFor();
    await settle(page);
    await screenshot(page, `knowledge-loaded-${sizeTag(size)}`);

    await page.getByRole('button', { name: /^Document 2:/ }).click();
    await page.getByRole('dialog').waitFor();
    await settle(page);
    await screenshot(page, `knowledge-detail-${sizeTag(size)}`);
    await page.getByRole('button', { name: 'Close' }).click();

    await page.getByRole('button', { name: 'New Document' }).click();
    await page.getByRole('dialog', { name: 'Add New Document' }).waitFor();
    await settle(page);
    await screenshot(page, `knowledge-new-document-${sizeTag(size)}`);
    await page.getByRole('button', { name: 'Cancel' }).click();

    await page.getByPlaceholder('Search documents, tags...').fill('no such words anywhere');
    await page.getByText('No documents found').waitFor();
    await settle(page);
    await screenshot(page, `knowledge-empty-search-${sizeTag(size)}`);
    await page.context().close();
  });

  test(`analytics at ${sizeTag(size)}`, async () => {
    const { token } = await seeded();
    await pictureLoading(token, '/analytics', '/api/tasks/summary', 'analytics-loading', size);
    const page = await openSignedIn(harness, token, '/analytics', size);
    await page.getByRole('heading', { name: 'Analytics' }).waitFor();
    await settle(page);
    await screenshot(page, `analytics-loaded-${sizeTag(size)}`);
    // The screen scrolls as a whole; its lower panels in a second picture.
    await page.getByRole('heading', { name: 'Analytics' }).evaluate((heading) => {
      const screen = heading.closest('.overflow-y-auto');
      screen.scrollTo({ top: screen.scrollHeight });
    });
    await settle(page);
    await screenshot(page, `analytics-loaded-bottom-${sizeTag(size)}`);
    await page.context().close();
  });
}

for (const size of LOOK_SIZES) {
  test(`a library of ${LONG_LIBRARY} documents scrolled at ${sizeTag(size)}`, async () => {
    if (!longLibrary) {
      const account = await registerAccount(harness.service, { tag: 'look-knowledge-long' });
      await seedDocuments(harness.service, account.token, LONG_LIBRARY);
      longLibrary = account;
    }
    const page = await openSignedIn(harness, longLibrary.token, '/knowledge', size);
    await page.getByRole('heading', { name: 'Knowledge Base' }).waitFor();
    const body = page.getByRole('heading', { name: 'Knowledge Base' }).locator('xpath=../../following-sibling::div');
    const shown = await itemsDrawnHalfWayDown(page, body, page.locator('button[aria-label^="Document "]'));
    await screenshot(page, `knowledge-long-library-scrolled-${sizeTag(size)}`);
    assert.ok(shown > 0, 'no card is drawn in the scrolled part of the library');
    await page.context().close();
  });
}
