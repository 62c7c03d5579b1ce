// The host's end of the page bridge. It runs in a script world of its own, injected into the top frame only and
// only while that frame shows the app's origin; the engine's message handler exists in this world alone, so no
// page script and no other frame can post to the host. It relays the calls bridge.js sends as DOM events.
(() => {
  const channel = window.webkit?.messageHandlers?.wexly;
  if (!channel) return;

  const errorText = (error) => (typeof error === 'string' ? error : (error?.message ?? String(error)));

  window.addEventListener('wexly-bridge-call', (event) => {
    if (typeof event.detail !== 'string') return;
    let call;
    try {
      call = JSON.parse(event.detail);
    } catch {
      return;
    }
    const { id, message } = call ?? {};
    if (typeof id !== 'number' || typeof message !== 'string') return;
    const answer = (reply) =>
      window.dispatchEvent(new CustomEvent('wexly-bridge-reply', { detail: JSON.stringify({ id, ...reply }) }));
    channel.postMessage(message).then(
      (value) => answer({ ok: true, value }),
      (error) => answer({ ok: false, error: errorText(error) }),
    );
  });
})();
