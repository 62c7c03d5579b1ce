// Boots the client into the shell's root element once the stored token has been read.
import '../shell/styles.css';
import { warmFonts } from '../shell/warmFonts';
import { apiClient } from '../core/apiClient';
import { identityRequest } from '../core/session/AuthProvider';
import { tokenStore } from '../core/session/tokenStore';
import { preloadScreensWhenIdle } from '../ui/lazyScreen';
import { screenAt } from './screenRoutes';

const SCREENS_PRELOAD_AFTER_MS = 3000;
// Drawing waits this long at most for the first screen's code and first answer: a screen whose
// code and data arrive in time draws with its content at once, without its placeholder first and
// the pause before content may replace a placeholder.
const FIRST_SCREEN_WAIT_MS = 300;

const firstScreen = screenAt(window.location.pathname);

// This module may be started before the document has been read to its end, where the root element is.
const documentRead = new Promise<void>((resolve) => {
  if (document.readyState !== 'loading') resolve();
  else document.addEventListener('DOMContentLoaded', () => resolve(), { once: true });
});

// The drawing code (React's renderer, the frame and its providers) is a module of its own, fetched
// at once and evaluated in a task of its own: evaluated with this one, it made one long task of
// the page's first moments.
const drawing = import('./renderApp');

// Reading the credential store is asynchronous in the desktop host; the first screen's requests
// must already carry the restored token, so nothing renders before it is known. Meanwhile the
// identity check and the first screen's code and requests are already on their way, ahead of the
// faces, which would otherwise hold the connections to the service. All that begins in a task of
// its own, after this module's evaluation rather than in the same long task.
const boot = async (initialToken: string | null) => {
  let firstScreenReady: Promise<unknown> | undefined;
  if (initialToken) {
    apiClient.setToken(initialToken);
    identityRequest.begin();
    firstScreenReady = firstScreen?.enter().catch(() => undefined);
  }
  warmFonts();
  if (firstScreenReady) {
    await Promise.race([firstScreenReady, new Promise((resolve) => window.setTimeout(resolve, FIRST_SCREEN_WAIT_MS))]);
  }
  const { renderApp } = await drawing;
  await documentRead;
  renderApp(initialToken);
  // The other screens' code is fetched once the first screen has drawn its content, so that moving
  // between screens never waits for it; a screen that marks no content lets it start a little later.
  window.setTimeout(preloadScreensWhenIdle, SCREENS_PRELOAD_AFTER_MS);
};
window.setTimeout(() => void tokenStore.read().then(boot));
