// A new user registers, names themself, connects tools and lands home; existing users sign in.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { storedToken } from '../support/browser.js';
import { uniqueEmail, useHarness } from '../support/harness.js';

const harness = useHarness();

const pathOf = (page) => new URL(page.url()).pathname;

test('registration leads through onboarding and the connection screen to home', async () => {
  const page = await harness.open('/login');
  const email = uniqueEmail('newcomer');

  await page.getByRole('button', { name: 'Sign Up' }).click();
  await page.getByLabel('Email').fill(email);
  await page.getByLabel('Full Name').fill('Robin');
  await page.getByLabel('Password').fill('Passw0rd!x');
  await page.getByRole('button', { name: 'Create Account' }).click();

  await page.waitForURL('**/onboarding');
  const name = page.getByLabel('Your Name');
  assert.equal(await name.inputValue(), 'Robin');
  await name.fill('Robin Hart');
  await page.getByRole('button', { name: 'Continue' }).click();

  await page.waitForURL('**/connection');
  const sent = [];
  page.on('request', (request) => {
    if (request.method() === 'POST' && new URL(request.url()).pathname === '/api/integrations') {
      sent.push(JSON.parse(request.postData()).integration_name);
    }
  });
  await page.getByRole('checkbox', { name: 'Slack' }).click();
  await page.getByLabel('API Key for Slack').fill('xoxb-slack-key');
  await page.getByRole('checkbox', { name: 'GitHub' }).click();
  await page.getByLabel('API Key for GitHub').fill('ghp-github-key');
  await page.getByRole('button', { name: 'Continue' }).click();

  await page.waitForURL('**/home');
  const token = await storedToken(page);
  const me = await harness.service.api('/api/auth/me', { token });
  assert.equal(me.full_name, 'Robin Hart');
  assert.deepEqual(sent, ['slack', 'github']);
  const integrations = await harness.service.api('/api/integrations', { token });
  assert.deepEqual(integrations.map((i) => [i.integration_name, i.api_key, i.is_connected]).sort(), [
    ['github', 'ghp-github-key', true],
    ['slack', 'xoxb-slack-key', true],
  ]);
  assert.equal(await page.evaluate(() => localStorage.getItem('wexly_onboarding_completed')), 'true');
});

test('the demo account signs in through "Fill Demo Credentials"', async () => {
  const page = await harness.open('/login');
  await page.getByRole('button', { name: 'Fill Demo Credentials' }).click();
  assert.equal(await page.getByLabel('Email').inputValue(), harness.service.demoEmail);
  assert.equal(await page.getByLabel('Password').inputValue(), harness.service.demoPassword);
  await page.getByRole('button', { name: 'Sign In' }).click();

  await page.waitForURL('**/home');
  const me = await harness.service.api('/api/auth/me', { token: await storedToken(page) });
  assert.equal(me.email, harness.service.demoEmail);
});

test('a wrong password shows the refusal in the error box and stays on sign-in', async () => {
  const page = await harness.open('/login');
  await page.getByLabel('Email').fill(harness.service.demoEmail);
  await page.getByLabel('Password').fill('not-the-password');
  await page.getByRole('button', { name: 'Sign In' }).click();

  const box = page.getByRole('alert');
  await box.waitFor();
  assert.equal((await box.textContent()).trim(), 'Incorrect email or password');
  assert.equal(pathOf(page), '/login');
  assert.equal(await page.getByLabel('Email').inputValue(), harness.service.demoEmail);
});
