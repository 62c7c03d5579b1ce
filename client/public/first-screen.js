// Runs before the document is drawn. The document carries the sign-in screen, drawn at build: it is
// shown at once where the client draws that screen, on "/" and "/login", and kept out of sight on
// every other path, whose screen the client draws itself.
// It also starts the client's code, which the document fetches beforehand: on the sign-in paths once
// that screen has been painted (or after a short wait where no frame comes, as in a hidden tab), so
// that evaluating the code does not hold the first paint back; elsewhere at once.
(() => {
  const FIRST_PAINT_WAIT_MS = 500;
  const boot = document.currentScript?.dataset.boot;
  let started = false;
  const start = () => {
    if (started || !boot) return;
    started = true;
    import(boot);
  };
  if (['/', '/login'].includes(window.location.pathname)) {
    document.documentElement.classList.add('signing-in');
    // A frame callback runs just before its frame is painted, and the next frame's only once that
    // frame is on screen; the timer then runs after the second frame's callbacks.
    requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(start)));
    setTimeout(start, FIRST_PAINT_WAIT_MS);
  } else {
    start();
  }
})();
