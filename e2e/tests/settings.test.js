// Settings: a saved language survives a reload, and a disconnected tool is gone for good.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { openSignedIn, registerAccount, useHarness } from '../support/harness.js';

const harness = useHarness();

test('a changed language is saved, confirmed, and still chosen after a reload', async () => {
  const account = await registerAccount(harness.service, { tag: 'settings' });
  const page = await openSignedIn(harness, account.token, '/settings');

  const language = page.getByLabel('Language');
  await language.selectOption({ label: 'Español' });
  const alert = page.waitForEvent('dialog');
  await page.getByRole('button', { name: 'Save Changes' }).click();
  assert.equal((await alert).message(), 'Settings saved successfully!');

  await page.reload();
  assert.equal(await page.getByLabel('Language').inputValue(), 'es');
  const stored = await harness.service.api('/api/settings', { token: account.token });
  assert.equal(stored.language, 'es');
});

test('disconnecting removes the card, on screen and on the service', async () => {
  const account = await registerAccount(harness.service, { tag: 'disconnect' });
  for (const name of ['slack', 'notion']) {
    await harness.service.api('/api/integrations', {
      token: account.token,
      method: 'POST',
      body: { integration_name: name, api_key: `${name}-key`, is_connected: true },
    });
  }
  const page = await openSignedIn(harness, account.token, '/settings');
  await page.getByRole('button', { name: 'Integrations' }).click();
  await page.getByRole('button', { name: 'Disconnect Slack' }).click();

  await page.getByRole('button', { name: 'Disconnect Slack' }).waitFor({ state: 'detached' });
  assert.equal(await page.getByRole('button', { name: 'Disconnect Notion' }).count(), 1);
  const left = await harness.service.api('/api/integrations', { token: account.token });
  assert.deepEqual(
    left.map((i) => i.integration_name),
    ['notion'],
  );
});
