// Boots the client into the shell's root element once the stored token has been read.
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { BrowserRouter } from 'react-router';
import '../shell/styles.css';
import { warmFonts } from '../shell/warmFonts';
import { AuthProvider } from '../core/session/AuthProvider';
import { tokenStore } from '../core/session/tokenStore';
import { preloadScreensWhenIdle } from '../ui/lazyScreen';
import { ChatProvider } from '../features/chat';
import { AppRoutes } from './AppRoutes';

warmFonts();

const SCREENS_PRELOAD_AFTER_MS = 3000;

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
  // The other screens' code is fetched once the first screen has drawn its content, so that moving
  // between screens never waits for it; a screen that marks no content lets it start a little later.
  window.setTimeout(preloadScreensWhenIdle, SCREENS_PRELOAD_AFTER_MS);
});
