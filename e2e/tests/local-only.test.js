// The built client needs nothing from the network: every request stays on the service's origin,
// and the three text faces and the icon font are the bundled ones, loaded.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { openSignedIn, registerAccount, useHarness } from '../support/harness.js';
import { networkQuiet } from '../support/networkQuiet.js';

const harness = useHarness();

const FACES = [
  '16px "Playfair Display"',
  'italic 16px "Playfair Display"',
  '16px "Space Grotesk"',
  '16px "JetBrains Mono"',
  '24px "Material Symbols Outlined"',
];

test('no request leaves the machine while the screens are used', async () => {
  const account = await registerAccount(harness.service, { tag: 'local' });
  const page = await openSignedIn(harness, account.token, '/login');
  for (const path of ['/onboarding', '/connection', '/settings', '/home', '/chat']) {
    await page.goto(harness.service.origin + path);
    await networkQuiet(page);
  }
  assert.ok(page.requests.length > 5, 'requests were logged');
  const foreign = page.requests.filter(
    (url) => new URL(url).origin !== harness.service.origin && !/^(data|blob):/.test(url),
  );
  assert.deepEqual(foreign, []);
});

test('the text faces and the icon font are loaded', async () => {
  const page = await harness.open('/login');
  const results = await page.evaluate(async (faces) => {
    await document.fonts.ready;
    const out = {};
    for (const face of faces) {
      // load() finds the bundled face (an empty list would mean none is declared); check() then
      // confirms that drawing with it needs nothing more.
      const loaded = await document.fonts.load(face, 'Wexly home');
      out[face] =
        loaded.length > 0 && loaded.every((f) => f.status === 'loaded') && document.fonts.check(face, 'Wexly home');
    }
    return out;
  }, FACES);
  assert.deepEqual(results, Object.fromEntries(FACES.map((face) => [face, true])));
});
