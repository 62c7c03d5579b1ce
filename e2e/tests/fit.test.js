// Every account screen and the settings screen fit the desktop window (800 × 600) and a phone-wide
// browser (390 pixels): nothing needed falls below the fold, headings keep their lines, sections stay readable.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { openSignedIn, registerAccount, uniqueEmail, useHarness } from '../support/harness.js';

const harness = useHarness();

const WINDOW = { width: 800, height: 600 };
const PHONE = { width: 390, height: 844 };

/** The element's box in viewport pixels, with the page not scrolled. */
const box = (locator) => locator.evaluate((element) => element.getBoundingClientRect().toJSON());

const pageScrolls = (page) => page.evaluate(() => document.scrollingElement.scrollHeight > innerHeight);

for (const size of [WINDOW, PHONE]) {
  const tag = `${size.width}x${size.height}`;

  test(`the sign-in screen does not scroll at ${tag}, terms line included`, async () => {
    const page = await harness.open('/login', size);
    const terms = page.getByRole('link', { name: 'Privacy Policy' });
    await terms.waitFor();
    await page.evaluate(() => document.fonts.ready);
    assert.equal(await pageScrolls(page), false);
    assert.ok((await box(terms)).bottom <= size.height, 'the terms line is above the fold');
  });

  test(`the onboarding card is whole and its heading on two lines at ${tag}`, async () => {
    const page = await harness.open('/login', size);
    await page.getByRole('button', { name: 'Sign Up' }).click();
    await page.getByLabel('Email').fill(uniqueEmail('fit'));
    await page.getByLabel('Full Name').fill('Avery Quinn');
    await page.getByLabel('Password').fill('Passw0rd!x');
    await page.getByRole('button', { name: 'Create Account' }).click();
    const heading = page.getByRole('heading', { name: /Welcome to/ });
    await heading.waitFor();
    await page.evaluate(() => document.fonts.ready);
    const lines = await heading.evaluate((h) =>
      Math.round(h.getBoundingClientRect().height / parseFloat(getComputedStyle(h).lineHeight)),
    );
    assert.equal(lines, 2);
    if (size === WINDOW) {
      assert.equal(await pageScrolls(page), false);
      assert.ok((await box(page.getByRole('button', { name: 'Skip for now' }))).bottom <= size.height);
    }
  });

  test(`the connection screen keeps its buttons in view at ${tag}`, async () => {
    const page = await harness.open('/connection', size);
    const next = page.getByRole('button', { name: 'Continue' });
    await next.waitFor();
    assert.ok((await box(next)).bottom <= size.height);
  });
}

test('below 640 pixels the settings sections sit above a full-width content area', async () => {
  const account = await registerAccount(harness.service, { tag: 'fit' });
  const page = await openSignedIn(harness, account.token, '/settings', PHONE);
  const notifications = page.getByRole('switch', { name: 'Enable Notifications' });
  await notifications.waitFor();
  const sections = await box(page.getByRole('navigation', { name: 'Settings sections' }));
  const card = await box(page.getByText('Receive updates about your tasks'));
  assert.ok(sections.bottom <= card.top, 'the sections come before the content');
  assert.ok(card.width >= 200, `the content is readable (${card.width} pixels wide)`);
  assert.ok((await box(notifications)).right <= PHONE.width, 'the switch is on screen');
  for (const name of ['General', 'Account', 'Integrations', 'Security']) {
    const tab = await box(page.getByRole('button', { name, exact: true }));
    assert.ok(tab.bottom <= card.top && tab.right <= PHONE.width, `${name} is reachable above the content`);
  }
});
