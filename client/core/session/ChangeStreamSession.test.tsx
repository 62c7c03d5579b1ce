import { act, render, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, expect, it, vi } from 'vitest';
import { apiClient } from '../apiClient';
import type { User } from '../shapes';
import { deferred, jsonResponse, type RecordedRequest } from '../../testing/fakeFetch';
import { fakeChangeService } from '../../testing/fakeChangeStream';
import { AuthProvider, useAuth, type AuthContextValue } from './AuthProvider';
import { ChangeStreamSession } from './ChangeStreamSession';

const ada: User = { id: 'u1', email: 'a@x.test', full_name: 'Ada', profile_picture_url: null, created_at: '' };

let auth: AuthContextValue;
function Probe() {
  auth = useAuth();
  return null;
}

beforeEach(() => {
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
});

afterEach(() => {
  apiClient.setToken(null);
  sessionStorage.clear();
  localStorage.clear();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

const streams = (requests: RecordedRequest[]) => requests.filter((r) => r.url.endsWith('/api/events'));

it('opens one stream after sign-in with its token, ends it at sign-out and opens none after', async () => {
  const service = fakeChangeService({
    'POST /api/auth/login': () => jsonResponse(200, { access_token: 'fresh', user: ada }),
  });
  render(
    <AuthProvider initialToken={null}>
      <ChangeStreamSession />
      <Probe />
    </AuthProvider>,
  );
  expect(streams(service.requests)).toEqual([]);
  await act(() => auth.login({ email: ada.email, password: 'pw' }));
  await waitFor(() => expect(streams(service.requests)).toHaveLength(1));
  expect(streams(service.requests)[0].headers.Authorization).toBe('Bearer fresh');

  vi.useFakeTimers();
  try {
    act(() => auth.logout());
    // The ended connection is gone: what the service still writes reaches nobody, and nothing reconnects.
    service.connections[0].send(2, { kind: 'task', id: 't', op: 'created', revision: 1 });
    service.connections[0].end();
    await vi.advanceTimersByTimeAsync(60_000);
  } finally {
    vi.useRealTimers();
  }
  expect(streams(service.requests)).toHaveLength(1);
});

it('opens the stream for a restored token only once the service has accepted it', async () => {
  const me = deferred<Response>();
  const service = fakeChangeService({ 'GET /api/auth/me': () => me.promise });
  render(
    <AuthProvider initialToken="kept">
      <ChangeStreamSession />
    </AuthProvider>,
  );
  await waitFor(() => expect(service.requests).toHaveLength(1));
  expect(streams(service.requests)).toEqual([]);
  me.resolve(jsonResponse(200, ada));
  await waitFor(() => expect(streams(service.requests)).toHaveLength(1));
});
