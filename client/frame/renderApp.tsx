// Draws the client into the shell's root element: the session, the assistant's conversation, the
// router and the routes.
import { StrictMode } from 'react';
import { createRoot } from 'react-dom/client';
import { BrowserRouter } from 'react-router';
import { AuthProvider } from '../core/session/AuthProvider';
import { ChatProvider } from '../features/chat';
import { AppRoutes } from './AppRoutes';

export function renderApp(initialToken: string | null): void {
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
}
