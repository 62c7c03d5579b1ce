// Boots the client into the shell's root element once the stored token has been read.
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { BrowserRouter } from 'react-router';
import '../shell/styles.css';
import { warmFonts } from '../shell/warmFonts';
import { AuthProvider } from '../core/session/AuthProvider';
import { tokenStore } from '../core/session/tokenStore';
import { preloadScreens } from '../ui/lazyScreen';
import { ChatProvider } from '../features/chat';
import { AppRoutes } from './AppRoutes';

warmFonts();

function whenShown(run: () => void) {
  if (document.visibilityState === 'visible') return run();
  document.addEventListener('visibilitychange', run, { once: true });
}

// Reading the credential store is asynchronous in the desktop host; the first screen's requests
// must already carry the restored token, so nothing renders before it is known.
void tokenStore.read().then((initialToken) => {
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
  // Once the first screen is shown and the page is idle, the other screens' code is fetched, so that
  // moving between screens never waits for it. Not before it is shown: the desktop window stays
  // hidden until the first screen is drawn, and fetching then only makes the wait longer.
  const whenIdle = window.requestIdleCallback ?? ((run: () => void) => window.setTimeout(run, 1000));
  whenShown(() => whenIdle(() => void preloadScreens()));
});
