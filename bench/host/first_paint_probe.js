// Start-up benchmark probe (run by wexly-desktop through WEXLY_HOST_TEST_PROBE): resolves once the client has
// rendered into #root, its faces have loaded and its images are decoded, and two frames have been painted, with
// the time since navigation start. Waiting for the faces holds every window to the same first screen: one whose
// text is drawn in its own faces, never in a fallback one. A page without web fonts or images waits for nothing.
const root = document.getElementById('root');
while (!root?.childElementCount) await new Promise((resolve) => setTimeout(resolve, 5));
// Laying the text out is what asks for the faces it uses.
void document.body.innerText;
await document.fonts.ready;
await Promise.all([...document.images].map((image) => image.decode().catch(() => undefined)));
const ready = Math.round(performance.now());
await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
return JSON.stringify({
  readyAt: ready,
  paintedAt: Math.round(performance.now()),
  navigationStart: Math.round(performance.timeOrigin),
  path: location.pathname,
});
