// Hands external links to the system: a "_blank" link, or a Ctrl/Shift-click, to an http(s), mailto or tel
// address opens in the system's default handler instead of the window. Anything else behaves as usual.
(() => {
  const openedSchemes = new Set(['http:', 'https:', 'mailto:', 'tel:']);

  const nearestLink = (event) =>
    event
      .composedPath()
      .find((node) => node instanceof HTMLAnchorElement || node instanceof HTMLAreaElement);

  window.addEventListener('click', (event) => {
    if (event.defaultPrevented || event.button !== 0 || event.metaKey || event.altKey) return;
    const link = nearestLink(event);
    if (!link || !link.href) return;
    if (link.target !== '_blank' && !event.ctrlKey && !event.shiftKey) return;

    let url;
    try {
      url = new URL(link.href);
    } catch {
      return;
    }
    if (!openedSchemes.has(url.protocol) || !window.wexlyHost) return;
    event.preventDefault();
    window.wexlyHost.invoke('open_url', { url: url.href }).catch((error) => {
      console.error('Failed to open link:', error);
    });
  });
})();
