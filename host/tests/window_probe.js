// Test probe: the body of an async function that wexly-desktop runs in the page after its first load when
// WEXLY_HOST_TEST_PROBE names this file. It waits for the client to render and reports what the page sees.
const deadline = Date.now() + 20000;
const root = document.getElementById('root');
while (!root?.childElementCount) {
  if (Date.now() > deadline) throw new Error('the client did not render into #root');
  await new Promise((resolve) => setTimeout(resolve, 10));
}
await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
const paintedAt = performance.now();

const failure = async (command, args) => {
  try {
    await window.wexlyHost.invoke(command, args);
    return 'no error';
  } catch (error) {
    return error instanceof Error ? error.message : `not an Error: ${error}`;
  }
};
// The service named by the settings script, reached cross-origin from the private origin.
let service;
try {
  const { serviceUrl, apiKey } = window.__WEXLY_CONFIG__;
  const response = await fetch(`${serviceUrl}/api/probe`, { headers: { 'X-API-Key': apiKey } });
  service = { status: response.status, body: await response.text() };
} catch (error) {
  service = { error: String(error) };
}

const greeting = await window.wexlyHost.invoke('greet', { name: 'Xvfb' });
const greetError = await failure('greet', {});
const unknownError = await failure('no_such_command', {});
await window.wexlyHost.invoke('credential_set', { key: 'wexly_token', value: 'probe-token' });
const token = await window.wexlyHost.invoke('credential_get', { key: 'wexly_token' });
await window.wexlyHost.invoke('credential_delete', { key: 'wexly_token' });
const tokenAfterDelete = await window.wexlyHost.invoke('credential_get', { key: 'wexly_token' });

// Link interception, with the opener swapped for a recorder so nothing reaches the desktop, and every click's
// default action stopped after the check so the window never navigates away.
const realHost = window.wexlyHost;
const opened = [];
window.wexlyHost = { invoke: async (command, args) => void opened.push(`${command} ${args.url}`) };
let intercepted = false;
const recordAndStop = (event) => {
  intercepted = event.defaultPrevented;
  event.preventDefault();
};
window.addEventListener('click', recordAndStop);
const click = (href, target, keys = {}) => {
  const link = Object.assign(document.createElement('a'), { href, target, textContent: 'link' });
  document.body.append(link);
  link.dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true, composed: true, button: 0, ...keys }));
  link.remove();
  return intercepted;
};
const links = {
  blankHttps: click('https://example.com/a', '_blank'),
  ctrlHttp: click('http://example.com/b', ''),
  ctrlHttpWithCtrl: click('http://example.com/c', '', { ctrlKey: true }),
  shiftMailto: click('mailto:me@example.com', '', { shiftKey: true }),
  blankTel: click('tel:+15550100', '_blank'),
  blankFile: click('file:///etc/passwd', '_blank'),
  blankWithAlt: click('https://example.com/d', '_blank', { altKey: true }),
  plainHttps: click('https://example.com/e', ''),
};
window.removeEventListener('click', recordAndStop);
window.wexlyHost = realHost;
await new Promise((resolve) => setTimeout(resolve, 0));

return JSON.stringify({
  firstAddress: performance.getEntriesByType('navigation')[0]?.name ?? '',
  title: document.title,
  config: window.__WEXLY_CONFIG__ ?? null,
  rendered: root.childElementCount > 0,
  stylesheets: document.styleSheets.length,
  service,
  greeting,
  greetError,
  unknownError,
  token,
  tokenAfterDelete,
  links,
  opened,
  paintedAt,
});
