// Tells the host when the page's first screen can be shown: text drawn, in its own faces, with its images
// decoded. It runs in the host's script world, in the top frame of the app's origin only, so no page script can
// post this message. The window is hidden meanwhile, and a hidden page gets no animation frames and only
// coarse timers, so this waits on changes of the document, the font set and the images alone.
(() => {
  const channel = window.webkit?.messageHandlers?.wexlyFirstScreen;
  if (!channel) return;

  let changes = 0;
  let wake = () => undefined;
  const observer = new MutationObserver(() => {
    changes++;
    wake();
  });
  const nextChange = () => new Promise((resolve) => (wake = resolve));
  // Reading the text lays the page out, which is what starts the loading of the faces it uses.
  const hasText = () => (document.body?.innerText ?? '').trim() !== '';
  const imagesDecoded = () =>
    Promise.all([...document.images].map((image) => image.decode().catch(() => undefined)));

  const whenDrawn = async () => {
    observer.observe(document, { subtree: true, childList: true, attributes: true, characterData: true });
    while (!hasText()) await nextChange();
    // What changes while the faces and images arrive may need faces of its own.
    for (let before = -1; before !== changes; ) {
      before = changes;
      hasText();
      await document.fonts.ready;
      await imagesDecoded();
    }
    observer.disconnect();
    channel.postMessage('drawn');
  };
  whenDrawn();
})();
