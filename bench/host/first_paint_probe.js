// Start-up benchmark probe (run by wexly-desktop through WEXLY_HOST_TEST_PROBE): resolves once the client has
// rendered into #root and two frames have been painted, with the time since navigation start.
const root = document.getElementById('root');
while (!root?.childElementCount) await new Promise((resolve) => setTimeout(resolve, 5));
await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
return JSON.stringify({
  paintedAt: Math.round(performance.now()),
  navigationStart: Math.round(performance.timeOrigin),
  path: location.pathname,
});
