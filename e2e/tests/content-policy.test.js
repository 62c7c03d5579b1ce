// The document shell's Content-Security-Policy in real Chromium: the built client runs every
// screen under it without a single violation, and a script injected inline is blocked.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { freshPage } from '../support/browser.js';
import { registerAccount, useHarness } from '../support/harness.js';
import { networkQuiet } from '../support/networkQuiet.js';

const harness = useHarness();

/** A signed-in page that collects every policy violation, from the event and from the console. */
async function watchedPage(token) {
  const page = await freshPage(harness.browser);
  const violations = [];
  await page.exposeFunction('reportViolation', (text) => violations.push(text));
  await page.addInitScript((value) => {
    sessionStorage.setItem('wexly_token', value);
    document.addEventListener('securitypolicyviolation', (event) =>
      window.reportViolation(`${event.effectiveDirective} ${event.blockedURI}`),
    );
  }, token);
  page.on('console', (message) => {
    if (/Content.Security.Policy/i.test(message.text())) violations.push(message.text());
  });
  return { page, violations };
}

test('every screen runs under the policy without a violation', async () => {
  const account = await registerAccount(harness.service, { tag: 'policy' });
  const note = await harness.service.api('/api/notes', {
    token: account.token,
    method: 'POST',
    body: { title: 'Styled', content: '# Styled\n\n  indented  text', is_pinned: false },
  });
  const { page, violations } = await watchedPage(account.token);
  const response = await page.goto(`${harness.service.origin}/home`);
  assert.match(response.headers()['content-security-policy'] ?? '', /script-src 'self'/);
  const editor = `/notes?note=${note.id}`;
  for (const path of [
    '/home',
    '/chat',
    '/tasks',
    '/notes',
    editor,
    '/knowledge',
    '/analytics',
    '/settings',
    '/login',
  ]) {
    await page.goto(harness.service.origin + path);
    await networkQuiet(page);
    if (path === editor) {
      // The note editor brings style rules of its own; blanks keep their width only where they apply.
      const body = page.getByLabel('Note content');
      await body.click();
      assert.equal(await body.evaluate((el) => getComputedStyle(el).whiteSpace), 'break-spaces');
    }
    if (path === '/settings') {
      // Every section and a native control, so styles added on interaction are covered too.
      for (const section of ['Account', 'Integrations', 'Security', 'General']) {
        await page.getByRole('button', { name: section, exact: true }).click();
      }
      await page.getByLabel('Language').selectOption('es');
    }
  }
  await page.goto(`${harness.service.origin}/home`);
  await page.getByRole('navigation').first().waitFor();
  assert.deepEqual(violations, []);
});

test('an inline script is blocked', async () => {
  const account = await registerAccount(harness.service, { tag: 'policy-inline' });
  const { page, violations } = await watchedPage(account.token);
  await page.goto(`${harness.service.origin}/home`);
  await networkQuiet(page);
  const ran = await page.evaluate(async () => {
    window.inlineRan = false;
    const script = document.createElement('script');
    script.textContent = 'window.inlineRan = true;';
    document.body.appendChild(script);
    await new Promise((resolve) => setTimeout(resolve, 100));
    return window.inlineRan;
  });
  assert.equal(ran, false);
  assert.ok(
    violations.some((text) => text.startsWith('script-src')),
    violations.join('\n'),
  );
});
