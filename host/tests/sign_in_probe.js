// Test probe: signs in with the demo account as a person would, against the real service, and reports where the
// client ended up and every refusal by the content policy on the way.
const violations = [];
document.addEventListener('securitypolicyviolation', (event) =>
  violations.push(`${event.effectiveDirective} ${event.blockedURI}`),
);
// Milliseconds from the probe's start to each step, so a slow run shows where it waited.
const started = Date.now();
const steps = {};
const waitFor = async (check, what) => {
  const deadline = Date.now() + 30000;
  while (!check()) {
    if (Date.now() > deadline) throw new Error(`no ${what} within 30 s (steps so far: ${JSON.stringify(steps)})`);
    await new Promise((resolve) => setTimeout(resolve, 20));
  }
  steps[what] = Date.now() - started;
};
const button = (label) => [...document.querySelectorAll('button')].find((b) => b.textContent.trim() === label);
// The sign-in screen the document carries is inert until the client holds it, as it is to a person.
const usable = (element) => element && !element.closest('[inert]');

await waitFor(() => usable(button('Fill Demo Credentials')), 'sign-in screen');
button('Fill Demo Credentials').click();
await waitFor(() => document.querySelector('input[type="password"]')?.value, 'demo password in the form');
button('Sign In').click();
await waitFor(() => location.pathname === '/home', 'home screen');
await waitFor(
  () => document.querySelector('nav') && document.querySelector('[data-testid="content"]'),
  'the app frame',
);
await new Promise((resolve) => setTimeout(resolve, 1000));

return JSON.stringify({
  path: location.pathname,
  steps,
  violations,
  stylesheets: document.styleSheets.length,
  fontsLoaded: [...document.fonts].some((font) => font.status === 'loaded'),
  imagesBroken: [...document.images].filter((image) => image.complete && image.naturalWidth === 0).map((i) => i.src),
  tokenStored: (await window.wexlyHost.invoke('credential_get', { key: 'wexly_token' })) !== null,
});
