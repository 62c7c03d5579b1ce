// Page side of the native command bridge over WebKitGTK's script message handler "wexly".
// window.wexlyHost.invoke(command, args) resolves with the host's JSON reply or rejects with its error text.
(() => {
  const channel = window.webkit?.messageHandlers?.wexly;
  if (!channel || window.wexlyHost) return;

  const invoke = (command, args = {}) =>
    channel.postMessage(JSON.stringify({ command, args })).then(
      (reply) => JSON.parse(reply),
      (error) => {
        throw new Error(typeof error === 'string' ? error : (error?.message ?? String(error)));
      },
    );

  window.wexlyHost = Object.freeze({ invoke });
})();
