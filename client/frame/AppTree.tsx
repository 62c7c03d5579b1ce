// The whole client as React draws it: the session and its change stream, the assistant's conversation
// and the routes, inside whichever router the caller gives (the browser's history, or a fixed place
// when drawn at build).
import { StrictMode, type ReactNode } from 'react';
import { AuthProvider } from '../core/session/AuthProvider';
import { ChangeStreamSession } from '../core/session/ChangeStreamSession';
import { ChatProvider } from '../features/chat';
import { AppRoutes } from './AppRoutes';

type Props = { initialToken: string | null; router: (routes: ReactNode) => ReactNode };

export function AppTree({ initialToken, router }: Props) {
  return (
    <StrictMode>
      <AuthProvider initialToken={initialToken}>
        <ChangeStreamSession />
        <ChatProvider>{router(<AppRoutes />)}</ChatProvider>
      </AuthProvider>
    </StrictMode>
  );
}
