// One service and one browser per test file, started before its tests and stopped after them.
import { after, before } from 'node:test';
import { freshPage, launchBrowser } from './browser.js';
import { startService } from './service.js';

export function useHarness() {
  const harness = {
    service: null,
    browser: null,
    /** A fresh page opened at `path` of the service's origin. */
    async open(pathname, viewport) {
      const page = await freshPage(harness.browser, viewport);
      await page.goto(harness.service.origin + pathname);
      return page;
    },
  };
  before(async () => {
    harness.service = await startService();
    harness.browser = await launchBrowser();
  });
  after(async () => {
    await harness.browser?.close();
    await harness.service?.stop();
  });
  return harness;
}

let counter = 0;
/** An address no other test has registered, for accounts made by a test. */
export function uniqueEmail(tag) {
  counter += 1;
  return `${tag}-${Date.now()}-${counter}@example.com`;
}

/** Registers a fresh account directly with the service; returns its token and record. */
export async function registerAccount(service, { tag = 'user', fullName = 'Test User', password = 'Passw0rd!x' } = {}) {
  const email = uniqueEmail(tag);
  const answer = await service.api('/api/auth/register', {
    method: 'POST',
    body: { email, password, full_name: fullName },
  });
  return { email, password, fullName, token: answer.access_token };
}

/** A fresh page whose tab already holds `token`, as after an earlier sign-in, not yet opened anywhere. */
export async function signedInPage(browser, token, viewport) {
  const page = await freshPage(browser, viewport);
  await page.addInitScript((value) => sessionStorage.setItem('wexly_token', value), token);
  return page;
}

/** A fresh signed-in page opened at `pathname`. */
export async function openSignedIn(harness, token, pathname, viewport) {
  const page = await signedInPage(harness.browser, token, viewport);
  await page.goto(harness.service.origin + pathname);
  return page;
}
