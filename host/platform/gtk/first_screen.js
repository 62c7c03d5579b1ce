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
  // The font set may not yet count a face as loading when the layout that needs it has only just been
  // made, so its readiness alone can come too early: the faces of the text on screen are asked for by name.
  const facesOfText = () => {
    const fonts = new Set();
    const walker = document.createTreeWalker(document.body ?? document, NodeFilter.SHOW_TEXT);
    for (let node = walker.nextNode(); node && fonts.size < 32; node = walker.nextNode()) {
      if (node.data.trim() !== '' && node.parentElement) fonts.add(getComputedStyle(node.parentElement).font);
    }
    return Promise.all([...fonts].map((font) => document.fonts.load(font).catch(() => undefined)));
  };

  const whenDrawn = async () => {
    observer.observe(document, { subtree: true, childList: true, attributes: true, characterData: true });
    while (!hasText()) await nextChange();
    // What changes while the faces and images arrive may need faces of its own.
    for (let before = -1; before !== changes; ) {
      before = changes;
      hasText();
      await facesOfText();
      await document.fonts.ready;
      await imagesDecoded();
    }
    observer.disconnect();
    channel.postMessage('drawn');
  };
  whenDrawn();
})();
