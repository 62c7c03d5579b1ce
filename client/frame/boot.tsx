// Boots the client into the shell's root element once the stored token has been read.
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { BrowserRouter } from 'react-router';
import '../shell/styles.css';
import { warmFonts } from '../shell/warmFonts';
import { apiClient } from '../core/apiClient';
import { AuthProvider, identityRequest } from '../core/session/AuthProvider';
import { tokenStore } from '../core/session/tokenStore';
import { preloadScreensWhenIdle } from '../ui/lazyScreen';
import { ChatProvider } from '../features/chat';
import { AppRoutes } from './AppRoutes';
import { screenAt } from './screenRoutes';

const SCREENS_PRELOAD_AFTER_MS = 3000;
// Drawing waits this long at most for the first screen's code and first answer: a screen whose
// code and data arrive in time draws with its content at once, without its placeholder first and
// the pause before content may replace a placeholder.
const FIRST_SCREEN_WAIT_MS = 300;

const firstScreen = screenAt(window.location.pathname);

function render(initialToken: string | null) {
  createRoot(document.getElementById('root')!).render(
    <StrictMode>
      <AuthProvider initialToken={initialToken}>
        <ChatProvider>
          <BrowserRouter>
            <AppRoutes />
          </BrowserRouter>
        </ChatProvider>
      </AuthProvider>
    </StrictMode>,
  );
  // The other screens' code is fetched once the first screen has drawn its content, so that moving
  // between screens never waits for it; a screen that marks no content lets it start a little later.
  window.setTimeout(preloadScreensWhenIdle, SCREENS_PRELOAD_AFTER_MS);
}

// Reading the credential store is asynchronous in the desktop host; the first screen's requests
// must already carry the restored token, so nothing renders before it is known. Meanwhile the
// identity check and the first screen's code and requests are already on their way, ahead of the
// faces, which would otherwise hold the connections to the service.
void tokenStore.read().then(async (initialToken) => {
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
  render(initialToken);
});
