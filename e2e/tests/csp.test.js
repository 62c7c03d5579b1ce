// The built client runs under the strict Content-Security-Policy that the host and the service send:
// no inline script or style, no eval, nothing remote. Any violation the engine reports fails the test.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { freshPage } from '../support/browser.js';
import { registerAccount, useHarness } from '../support/harness.js';

const harness = useHarness();

const POLICY = "default-src 'self'; script-src 'self'; frame-src 'none'; object-src 'none'; img-src 'self' data:";

/** A page whose documents arrive with the policy, and which records every violation and refusal. */
async function strictPage(token) {
  const page = await freshPage(harness.browser);
  const refusals = [];
  page.on('console', (message) => {
    if (/Content Security Policy/i.test(message.text())) refusals.push(message.text());
  });
  await page.addInitScript((value) => {
    window.__violations = [];
    document.addEventListener('securitypolicyviolation', (event) =>
      window.__violations.push(`${event.violatedDirective}: ${event.blockedURI}`),
    );
    if (value) sessionStorage.setItem('wexly_token', value);
  }, token);
  await page.route('**/*', async (route) => {
    if (!route.request().isNavigationRequest()) return route.continue();
    const response = await route.fetch();
    await route.fulfill({ response, headers: { ...response.headers(), 'content-security-policy': POLICY } });
  });
  return { page, refusals };
}

test('no screen needs anything the policy refuses', async () => {
  const account = await registerAccount(harness.service, { tag: 'csp' });
  const { page, refusals } = await strictPage(account.token);
  const seen = [];
  for (const path of ['/login', '/onboarding', '/connection', '/settings', '/home', '/chat']) {
    await page.goto(harness.service.origin + path);
    await page.waitForLoadState('networkidle');
    if (path === '/settings') {
      for (const section of ['Account', 'Integrations', 'Security', 'General']) {
        await page.getByRole('button', { name: section, exact: true }).click();
      }
      await page.getByLabel('Language').selectOption('es');
    }
    seen.push(...(await page.evaluate(() => window.__violations)));
  }
  // The policy really applied: the document carries it and the client still drew its screens.
  assert.ok(await page.evaluate(() => document.querySelector('#root').childElementCount > 0));
  assert.deepEqual({ seen, refusals }, { seen: [], refusals: [] });
});

test('the policy would catch an inline script', async () => {
  const { page } = await strictPage(null);
  await page.goto(`${harness.service.origin}/login`);
  await page.evaluate(() => {
    const script = document.createElement('script');
    script.textContent = 'window.__ran = true';
    document.body.append(script);
  });
  await page.waitForFunction(() => window.__violations.length > 0);
  assert.equal(await page.evaluate(() => window.__ran), undefined);
});
