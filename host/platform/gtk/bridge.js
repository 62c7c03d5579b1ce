// Page side of the native command bridge: window.wexlyHost.invoke(command, args) resolves with the host's JSON
// reply or rejects with its error text. Calls travel as DOM events to the host's relay (bridge_relay.js), which
// lives in a script world of its own; the page never touches the engine's message handler.
(() => {
  if (window.wexlyHost) return;
  const pending = new Map();
  let lastId = 0;

  window.addEventListener('wexly-bridge-reply', (event) => {
    let reply;
    try {
      reply = JSON.parse(event.detail);
    } catch {
      return;
    }
    const call = pending.get(reply?.id);
    if (!call) return;
    pending.delete(reply.id);
    if (!reply.ok) return call.reject(new Error(String(reply.error)));
    try {
      call.resolve(JSON.parse(reply.value));
    } catch (error) {
      call.reject(error);
    }
  });

  const invoke = (command, args = {}) =>
    new Promise((resolve, reject) => {
      const id = ++lastId;
      const message = JSON.stringify({ command, args });
      pending.set(id, { resolve, reject });
      window.dispatchEvent(new CustomEvent('wexly-bridge-call', { detail: JSON.stringify({ id, message }) }));
    });

  window.wexlyHost = Object.freeze({ invoke });
})();
