// The frame's routing in a real browser: the root redirect, history, unknown paths, and the sign-in
// screen the document carries before the client's code has run.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { freshPage } from '../support/browser.js';
import { useHarness } from '../support/harness.js';

const harness = useHarness();

test('"/" becomes "/login" and Back does not return to "/"', async () => {
  const page = await harness.open('/login');
  const entriesBefore = await page.evaluate(() => history.length);
  await page.goto(`${harness.service.origin}/`);
  await page.waitForURL('**/login');
  await page.getByRole('heading', { name: 'Welcome back' }).waitFor();
  // The redirect replaced the entry of "/" instead of adding one after it.
  assert.equal(await page.evaluate(() => history.length), entriesBefore + 1);

  await page.goBack();
  assert.equal(new URL(page.url()).pathname, '/login');
});

/** Holds back every script of the client until the returned function is called. */
async function holdClientCode(page) {
  let release;
  const released = new Promise((resolve) => (release = resolve));
  await page.route(/\/assets\/.*\.js$/, async (route) => {
    await released;
    await route.continue();
  });
  return release;
}

test('the document alone shows the sign-in screen on its paths, and the client takes those elements over', async () => {
  const page = await freshPage(harness.browser, { width: 800, height: 600 });
  const errors = [];
  page.on('console', (message) => message.type() === 'error' && errors.push(message.text()));
  // Every element the client removes from the root while taking over.
  await page.addInitScript(() => {
    window.__removed = 0;
    const watch = () =>
      new MutationObserver((changes) => {
        for (const change of changes)
          window.__removed += [...change.removedNodes].filter((n) => n.nodeType === 1).length;
      }).observe(document.getElementById('root'), { childList: true, subtree: true });
    document.addEventListener('DOMContentLoaded', watch);
  });
  const release = await holdClientCode(page);
  await page.goto(`${harness.service.origin}/`);
  const heading = page.getByRole('heading', { name: 'Welcome back' });
  await heading.waitFor();
  // Not yet the client's: nothing in it can be focused or typed into.
  assert.equal(await page.locator('#root[inert]').count(), 1);

  release();
  await page.locator('#root:not([inert]):not([data-drawn-at])').waitFor();
  await page.waitForURL('**/login');
  await page.getByLabel('Email').fill('someone@example.com');
  await page.getByRole('button', { name: 'Sign Up' }).click();
  await page.getByLabel('Full Name').waitFor();
  assert.equal(await page.getByLabel('Email').inputValue(), 'someone@example.com');
  // Taken over where it stood: the only element removed is the one the switch to sign-up replaced.
  assert.ok((await page.evaluate(() => window.__removed)) <= 1);
  assert.deepEqual(errors, []);
});

test('the carried sign-in screen stays out of sight on other paths', async () => {
  const page = await freshPage(harness.browser, { width: 800, height: 600 });
  const release = await holdClientCode(page);
  await page.goto(`${harness.service.origin}/home`);
  await page.waitForLoadState('domcontentloaded');
  assert.equal(await page.getByRole('heading', { name: 'Welcome back' }).isVisible(), false);
  release();
  await page.getByRole('navigation', { name: 'Side navigation' }).waitFor();
});

test('an unknown path shows the frame with an empty content area', async () => {
  const page = await harness.open('/no/such/place');
  await page.getByRole('navigation', { name: 'Side navigation' }).waitFor();
  assert.equal(await page.getByTestId('content').innerHTML(), '');
  assert.equal(new URL(page.url()).pathname, '/no/such/place');
});

test('the side rail shows from 768 pixels and the bottom bar below, with the assistant raised', async () => {
  // The page is drawn once one of the two is; then the other must be hidden.
  const wide = await harness.open('/chat', { width: 800, height: 600 });
  await wide.getByRole('navigation', { name: 'Side navigation' }).waitFor();
  assert.equal(await wide.getByRole('navigation', { name: 'Bottom navigation' }).isVisible(), false);

  const narrow = await harness.open('/chat', { width: 700, height: 900 });
  await narrow.getByRole('navigation', { name: 'Bottom navigation' }).waitFor();
  assert.equal(await narrow.getByRole('navigation', { name: 'Side navigation' }).isVisible(), false);
  const agent = narrow.getByRole('navigation', { name: 'Bottom navigation' }).getByRole('button', { name: 'AI Agent' });
  const bar = await narrow.getByRole('navigation', { name: 'Bottom navigation' }).boundingBox();
  const raised = await agent.boundingBox();
  assert.ok(raised.y < bar.y, `the assistant entry (top ${raised.y}) stands above the bar (top ${bar.y})`);
});
