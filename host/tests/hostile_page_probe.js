// Test probe: what a hostile script or hostile markup inside the app's page could try, and what it gets. The
// page has rendered the client when this runs.
const deadline = Date.now() + 20000;
while (!document.getElementById('root')?.childElementCount) {
  if (Date.now() > deadline) throw new Error('the client did not render into #root');
  await new Promise((resolve) => setTimeout(resolve, 10));
}
const { serviceUrl } = window.__WEXLY_CONFIG__;
// The error text of a call that should be refused.
const refusal = (command, args) =>
  window.wexlyHost.invoke(command, args).then(
    () => 'no error',
    (error) => String(error?.message ?? error),
  );

// Every refusal by the content policy from here on.
const violations = [];
document.addEventListener('securitypolicyviolation', (event) =>
  violations.push({ directive: event.effectiveDirective, policy: event.originalPolicy }),
);
const settle = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// A crafted message, sent the way any script of the page can reach the bridge's relay.
const rawCall = (message) =>
  new Promise((resolve) => {
    const id = 1e9 + Math.random();
    const onReply = (event) => {
      const reply = JSON.parse(event.detail);
      if (reply.id !== id) return;
      window.removeEventListener('wexly-bridge-reply', onReply);
      resolve(reply.ok ? 'no error' : reply.error);
    };
    window.addEventListener('wexly-bridge-reply', onReply);
    window.dispatchEvent(new CustomEvent('wexly-bridge-call', { detail: JSON.stringify({ id, message }) }));
  });
const deepError = await rawCall(`{"command":"greet","args":${'['.repeat(300000)}${']'.repeat(300000)}}`);
const greetingAfterDeep = await window.wexlyHost.invoke('greet', { name: 'still here' });

const tokenWithNul = await refusal('credential_set', { key: 'wexly_token', value: 'cut\u0000short' });
const burst = await Promise.all(
  Array.from({ length: 30 }, (_, i) => refusal('open_url', { url: `${serviceUrl}/burst/${i}` })),
);

// Script that slips into the document: inline code, eval and an inline handler must not run.
const inline = document.createElement('script');
inline.textContent = 'window.__inlineRan = true;';
document.head.append(inline);
let evalRan;
try {
  evalRan = eval('1 + 1') === 2;
} catch {
  evalRan = false;
}
const image = Object.assign(document.createElement('img'), { src: 'data:,' });
image.setAttribute('onerror', 'window.__handlerRan = true');
document.body.append(image);

// Another origin including the settings address as a script learns nothing from it.
const ownSettings = window.__WEXLY_CONFIG__;
window.__WEXLY_CONFIG__ = undefined;
await new Promise((resolve) => {
  const script = Object.assign(document.createElement('script'), { src: '/wexly-config.js' });
  script.onload = script.onerror = resolve;
  document.head.append(script);
});
const settingsFromScript = window.__WEXLY_CONFIG__ ?? null;
window.__WEXLY_CONFIG__ = ownSettings;

// Foreign frames: each tries the bridge and reports to this page; none may load, let alone reach the host.
const frameReports = [];
const onFrameReport = (event) => frameReports.push(String(event.data));
window.addEventListener('message', onFrameReport);
const tryBridge = `<script src="${serviceUrl}/frame.js"></script>`;
const frames = [
  { src: `${serviceUrl}/frame` },
  { srcdoc: tryBridge, sandbox: 'allow-scripts' },
  { src: `data:text/html,${encodeURIComponent(tryBridge)}` },
];
for (const attributes of frames) {
  const frame = document.createElement('iframe');
  for (const [name, value] of Object.entries(attributes)) frame.setAttribute(name, value);
  document.body.append(frame);
}
await settle(1500);
window.removeEventListener('message', onFrameReport);

return JSON.stringify({
  bridgeInPageWorld: typeof window.webkit?.messageHandlers?.wexly,
  deepError,
  greetingAfterDeep,
  tokenWithNul,
  burst: [...new Set(burst)],
  csp: {
    inlineRan: window.__inlineRan === true,
    evalRan,
    handlerRan: window.__handlerRan === true,
    blocked: [...new Set(violations.map((v) => v.directive))].sort(),
    policy: violations[0]?.policy ?? null,
  },
  settingsFromScript,
  frameReports,
});
