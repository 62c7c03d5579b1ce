// The document carries the sign-in screen drawn at build, so that it is painted before any script has
// run (public/first-screen.js shows it where it belongs); the client then takes those very elements
// over instead of drawing them again.

/** The path whose screen the document carries, on the root element's `data-drawn-at`. */
export const SIGN_IN_PATH = '/login';

/** True when the client should take over the screen the document carries rather than draw its own. */
export function takesOverDrawnSignIn(root: HTMLElement): boolean {
  if (root.dataset.drawnAt !== SIGN_IN_PATH) return false;
  // "/" sends everyone to the sign-in screen; going there first lets the client draw exactly what the
  // document holds.
  if (window.location.pathname === '/') window.history.replaceState(window.history.state, '', SIGN_IN_PATH);
  return window.location.pathname === SIGN_IN_PATH;
}
