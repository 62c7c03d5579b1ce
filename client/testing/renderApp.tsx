// Renders the client's route table at a path, inside the real stores, as boot does, for screen tests.
// The session's change stream is left out: screen tests hand change events in with emitChange.
import { render } from '@testing-library/react';
import type { ReactNode } from 'react';
import { MemoryRouter, useLocation } from 'react-router';
import { AuthProvider, useAuth } from '../core/session/AuthProvider';
import { ChatProvider } from '../features/chat';
import { AppRoutes } from '../frame/AppRoutes';
import { jsonResponse, type RecordedRequest, type Route } from './fakeFetch';

/** The account `GET /api/auth/me` answers for a screen test that starts signed in. */
export const signedInUser = {
  id: 'u1',
  email: 'ada@example.com',
  full_name: 'ada',
  profile_picture_url: null,
  created_at: '2026-01-01T00:00:00Z',
};

/** Shows the router's current path, so tests can see where a screen moved to. */
function PathProbe() {
  const location = useLocation();
  return <output data-testid="path">{location.pathname}</output>;
}

/** Holds the screens back until the restored user is known, as if the user had signed in earlier. */
function WhenSignedIn({ children }: { children: ReactNode }) {
  const { user } = useAuth();
  return user ? children : null;
}

type Options = { path: string; token?: string };

export function renderApp({ path, token }: Options) {
  const routes = (
    <MemoryRouter initialEntries={[path]}>
      <AppRoutes />
      <PathProbe />
    </MemoryRouter>
  );
  return render(
    <AuthProvider initialToken={token ?? null}>
      <ChatProvider>{token ? <WhenSignedIn>{routes}</WhenSignedIn> : routes}</ChatProvider>
    </AuthProvider>,
  );
}

/** The JSON bodies of the recorded requests whose "METHOD /path" equals `key`, in the order sent. */
export function sentBodies(requests: RecordedRequest[], key: string): unknown[] {
  return requests
    .filter((request) => `${request.method} ${new URL(request.url).pathname}` === key)
    .map((request) => (request.body === undefined ? undefined : JSON.parse(request.body)));
}

/** A route that answers every call with a fresh JSON response. */
export function reply(body: unknown, status = 200): Route {
  return () => jsonResponse(status, body);
}
