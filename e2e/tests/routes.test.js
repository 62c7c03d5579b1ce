// The frame's routing in a real browser: the root redirect, history, and unknown paths.
import assert from 'node:assert/strict';
import { test } from 'node:test';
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
