// Screenshots of the account screens at three window sizes (into e2e/artifacts/, for checking by eye),
// with the layout rules that decide which blocks show at which width.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { freshPage, screenshot } from '../support/browser.js';
import { LOOK_SIZES, sizeTag } from '../support/lookSizes.js';
import { openSignedIn, registerAccount, uniqueEmail, useHarness } from '../support/harness.js';

const harness = useHarness();

/** Lets entrance animations finish so the pictures show the resting state. */
const settle = (page) => page.waitForTimeout(400);

for (const size of LOOK_SIZES) {
  test(`sign-in and registration at ${sizeTag(size)}`, async () => {
    const page = await harness.open('/login', size);
    await page.getByRole('heading', { name: 'Welcome back' }).waitFor();
    await page.evaluate(() => document.fonts.ready);
    const wide = size.width >= 1024;
    assert.equal(await page.getByText('Focus on what').isVisible(), wide, 'brand panel only from 1024 pixels');
    await screenshot(page, `login-signin-${sizeTag(size)}`);

    await page.getByRole('button', { name: 'Sign Up' }).click();
    await page.getByRole('heading', { name: 'Create your account' }).waitFor();
    assert.equal(await page.getByRole('button', { name: 'Fill Demo Credentials' }).count(), 0);
    await screenshot(page, `login-register-${sizeTag(size)}`);
  });

  test(`onboarding and connection at ${sizeTag(size)}`, async () => {
    // Through registration, so that onboarding starts with the registered name as it does for users.
    const page = await harness.open('/login', size);
    await page.getByRole('button', { name: 'Sign Up' }).click();
    await page.getByLabel('Email').fill(uniqueEmail('look'));
    await page.getByLabel('Full Name').fill('Avery Quinn');
    await page.getByLabel('Password').fill('Passw0rd!x');
    await page.getByRole('button', { name: 'Create Account' }).click();
    await page.getByRole('heading', { name: /Welcome to/ }).waitFor();
    assert.equal(await page.getByLabel('Your Name').inputValue(), 'Avery Quinn');
    await page.evaluate(() => document.fonts.ready);
    await settle(page);
    await screenshot(page, `onboarding-${sizeTag(size)}`);

    await page.goto(`${harness.service.origin}/connection`);
    await page.getByRole('checkbox', { name: 'Slack' }).click();
    await page.getByLabel('API Key for Slack').fill('xoxb-demo');
    await settle(page);
    await screenshot(page, `connection-${sizeTag(size)}`);
  });

  test(`settings sections at ${sizeTag(size)}`, async () => {
    const account = await registerAccount(harness.service, { tag: 'look', fullName: 'Avery Quinn' });
    for (const name of ['github', 'google_workspace']) {
      await harness.service.api('/api/integrations', {
        token: account.token,
        method: 'POST',
        body: { integration_name: name, api_key: 'k', is_connected: true },
      });
    }
    const page = await openSignedIn(harness, account.token, '/settings', size);
    await page.getByRole('switch', { name: 'Auto-save' }).waitFor();
    const rail = page.getByRole('navigation', { name: 'Side navigation' });
    assert.equal(await rail.isVisible(), size.width >= 768, 'side rail only from 768 pixels');
    for (const section of ['General', 'Account', 'Integrations', 'Security']) {
      await page.getByRole('button', { name: section, exact: true }).click();
      await settle(page);
      await screenshot(page, `settings-${section.toLowerCase()}-${sizeTag(size)}`);
    }
  });
}

for (const size of LOOK_SIZES) {
  test(`navigation frame at ${sizeTag(size)}`, async () => {
    for (const path of ['/home', '/chat']) {
      const page = await harness.open(path, size);
      const nav = size.width >= 768 ? 'Side navigation' : 'Bottom navigation';
      await page.getByRole('navigation', { name: nav }).waitFor();
      await page.evaluate(() => document.fonts.ready);
      await settle(page);
      await screenshot(page, `frame-${path.slice(1)}-${sizeTag(size)}`);
    }
  });
}

test('settings loading placeholder at 1280x800', async () => {
  const account = await registerAccount(harness.service, { tag: 'look' });
  const page = await freshPage(harness.browser, { width: 1280, height: 800 });
  // Hold the settings answer back so the placeholder stays on screen.
  let release;
  const held = new Promise((resolve) => (release = resolve));
  await page.route('**/api/settings', async (route) => {
    await held;
    await route.continue();
  });
  await page.addInitScript((value) => sessionStorage.setItem('wexly_token', value), account.token);
  await page.goto(`${harness.service.origin}/settings`);
  await page.locator('[data-placeholder]').first().waitFor();
  assert.equal(await page.getByRole('button', { name: 'Save Changes' }).count(), 0);
  await screenshot(page, 'settings-loading-1280x800');
  release();
  await page.getByRole('button', { name: 'Save Changes' }).waitFor();
});
