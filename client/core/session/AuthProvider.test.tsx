import { act, render, renderHook, waitFor } from '@testing-library/react';
import { useEffect } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { apiClient } from '../apiClient';
import type { User } from '../shapes';
import { deferred, fakeService, jsonResponse } from '../../testing/fakeFetch';
import { installFakeHost } from '../../testing/fakeHost';
import { AuthProvider, useAuth, type AuthContextValue } from './AuthProvider';
import { ONBOARDING_KEY } from './onboardingFlag';
import { TOKEN_KEY } from './tokenStore';

const ada: User = {
  id: 'u1',
  email: 'ada@example.test',
  full_name: 'Ada Lovelace',
  profile_picture_url: 'https://pictures.test/ada.png',
  created_at: '2025-01-02T03:04:05.000Z',
};

let auth: AuthContextValue;
function Probe() {
  auth = useAuth();
  return null;
}

function start(initialToken: string | null, extra?: React.ReactNode) {
  return render(
    <AuthProvider initialToken={initialToken}>
      <Probe />
      {extra}
    </AuthProvider>,
  );
}

let consoleError: ReturnType<typeof vi.spyOn>;
beforeEach(() => {
  consoleError = vi.spyOn(console, 'error').mockImplementation(() => undefined);
});

afterEach(() => {
  delete window.wexlyHost;
  apiClient.setToken(null);
  sessionStorage.clear();
  localStorage.clear();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

const bearer = (request: { headers: Record<string, string> }) => request.headers.Authorization;

describe('start', () => {
  it('sends nothing on a first start and leaves the user signed out', () => {
    const { requests } = fakeService({});
    start(null);
    expect(requests).toEqual([]);
    expect(auth).toMatchObject({
      user: null,
      token: null,
      isAuthenticated: false,
      hasCompletedOnboarding: false,
      isLoading: false,
    });
  });

  it.each([
    ['true', true],
    ['1', false],
    ['TRUE', false],
    ['', false],
  ])('reads the stored onboarding flag %j as %s', (stored, expected) => {
    localStorage.setItem(ONBOARDING_KEY, stored);
    fakeService({});
    start(null);
    expect(auth.hasCompletedOnboarding).toBe(expected);
  });

  it('restores an accepted token', async () => {
    const { requests } = fakeService({ 'GET /api/auth/me': () => jsonResponse(200, ada) });
    start('tok');
    expect(auth.token).toBe('tok');
    await waitFor(() => expect(auth.isAuthenticated).toBe(true));
    expect(auth.user).toEqual(ada);
    expect(requests.map(bearer)).toEqual(['Bearer tok']);
  });

  it('silently throws away a refused token and keeps the onboarding flag', async () => {
    sessionStorage.setItem(TOKEN_KEY, 'stale');
    localStorage.setItem(ONBOARDING_KEY, 'true');
    const alert = vi.spyOn(window, 'alert').mockImplementation(() => undefined);
    fakeService({ 'GET /api/auth/me': () => jsonResponse(401, { detail: 'Invalid token' }) });
    start('stale');
    await waitFor(() => expect(auth.token).toBeNull());
    expect(sessionStorage.getItem(TOKEN_KEY)).toBeNull();
    expect(localStorage.getItem(ONBOARDING_KEY)).toBe('true');
    expect(apiClient.getToken()).toBeNull();
    expect(auth).toMatchObject({ user: null, isAuthenticated: false, hasCompletedOnboarding: true });
    expect(consoleError).toHaveBeenCalledWith('Failed to fetch user:', new Error('Invalid token'));
    expect(alert).not.toHaveBeenCalled();
  });

  it("gives the restored token to a screen's very first request", async () => {
    function TasksScreen() {
      useEffect(() => void apiClient.get('/api/tasks').catch(() => undefined), []);
      return null;
    }
    const { requests } = fakeService({
      'GET /api/auth/me': () => jsonResponse(200, ada),
      'GET /api/tasks': () => jsonResponse(200, { tasks: [] }),
    });
    start('tok', <TasksScreen />);
    await waitFor(() => expect(requests).toHaveLength(2));
    expect(requests.find((r) => r.url.endsWith('/api/tasks'))?.headers.Authorization).toBe('Bearer tok');
  });

  it('does not let a late failed check undo a newer sign-in', async () => {
    const check = deferred<Response>();
    fakeService({
      'GET /api/auth/me': () => check.promise,
      'POST /api/auth/login': () => jsonResponse(200, { access_token: 'fresh', user: ada }),
    });
    start('stale');
    await act(() => auth.login({ email: ada.email, password: 'pw' }));
    await act(async () => check.resolve(jsonResponse(401, { detail: 'Invalid token' })));
    expect(sessionStorage.getItem(TOKEN_KEY)).toBe('fresh');
    expect(apiClient.getToken()).toBe('fresh');
    expect(auth).toMatchObject({ token: 'fresh', user: ada, isAuthenticated: true });
  });

  it('does not let a late successful check bring back a signed-out user', async () => {
    const check = deferred<Response>();
    fakeService({ 'GET /api/auth/me': () => check.promise });
    start('tok');
    act(() => auth.logout());
    await act(async () => check.resolve(jsonResponse(200, ada)));
    expect(auth).toMatchObject({ user: null, isAuthenticated: false });
  });
});

describe('login and register', () => {
  it('signs in: stores the token, hands it to the client and keeps the user', async () => {
    const answer = deferred<Response>();
    const { requests } = fakeService({ 'POST /api/auth/login': () => answer.promise });
    start(null);
    let done!: Promise<void>;
    act(() => void (done = auth.login({ email: ada.email, password: 'secret' })));
    expect(auth.isLoading).toBe(true);
    await act(async () => {
      answer.resolve(jsonResponse(200, { access_token: 'tok', user: ada }));
      await done;
    });
    expect(JSON.parse(requests[0].body!)).toEqual({ email: ada.email, password: 'secret' });
    expect(apiClient.getToken()).toBe('tok');
    expect(auth).toMatchObject({ token: 'tok', user: ada, isAuthenticated: true, isLoading: false });
    await waitFor(() => expect(sessionStorage.getItem(TOKEN_KEY)).toBe('tok'));
  });

  it('signs in at once while the credential store is still saving, and saves in the background', async () => {
    const host = installFakeHost({ holdWrites: true });
    fakeService({ 'POST /api/auth/login': () => jsonResponse(200, { access_token: 'tok', user: ada }) });
    start(null);
    await act(() => auth.login({ email: ada.email, password: 'pw' }));
    expect(auth).toMatchObject({ token: 'tok', isAuthenticated: true, isLoading: false });
    expect(host.credentials.has(TOKEN_KEY)).toBe(false);
    host.releaseWrites();
    await waitFor(() => expect(host.credentials.get(TOKEN_KEY)).toBe('tok'));
  });

  it('stays signed in when the credential store refuses the save, and logs it once without the token', async () => {
    installFakeHost({ failWith: 'no unlocked keyring' });
    fakeService({ 'POST /api/auth/login': () => jsonResponse(200, { access_token: 'tok-secret', user: ada }) });
    start(null);
    await act(() => auth.login({ email: ada.email, password: 'pw' }));
    expect(auth.isAuthenticated).toBe(true);
    await waitFor(() => expect(consoleError).toHaveBeenCalledWith('Failed to store the token:', expect.any(Error)));
    expect(consoleError).toHaveBeenCalledTimes(1);
    expect(JSON.stringify(consoleError.mock.calls)).not.toContain('tok-secret');
  });

  it.each([
    [
      'login',
      'POST /api/auth/login',
      'Login error:',
      (a: AuthContextValue) => a.login({ email: 'x@y.test', password: 'bad' }),
    ],
    [
      'register',
      'POST /api/auth/register',
      'Register error:',
      (a: AuthContextValue) => a.register({ email: 'x@y.test', password: 'pw', full_name: 'X' }),
    ],
  ])('%s passes the refusal back unchanged and keeps the state', async (_name, route, logLine, call) => {
    fakeService({ [route]: () => jsonResponse(401, { detail: 'Incorrect email or password' }) });
    start(null);
    const before = { ...auth };
    let failure: unknown;
    await act(() => call(auth).catch((error: unknown) => void (failure = error)));
    expect(failure).toEqual(new Error('Incorrect email or password'));
    expect(consoleError).toHaveBeenCalledWith(logLine, failure);
    expect(auth).toMatchObject({ user: before.user, token: null, isAuthenticated: false, isLoading: false });
    expect(sessionStorage.getItem(TOKEN_KEY)).toBeNull();
  });

  it('register builds the user from the answer with no picture and the current time', async () => {
    const { requests } = fakeService({
      'POST /api/auth/register': () =>
        jsonResponse(201, {
          access_token: 'tok',
          id: 'u9',
          email: 'new@x.test',
          full_name: 'New One',
          profile_picture_url: 'p.png',
        }),
    });
    start(null);
    const before = Date.now();
    await act(() => auth.register({ email: 'new@x.test', password: 'pw', full_name: 'New One' }));
    expect(JSON.parse(requests[0].body!)).toEqual({ email: 'new@x.test', password: 'pw', full_name: 'New One' });
    expect(auth.user).toEqual({
      id: 'u9',
      email: 'new@x.test',
      full_name: 'New One',
      profile_picture_url: null,
      created_at: expect.any(String),
    });
    expect(auth.user!.created_at).toMatch(/^\d{4}-\d\d-\d\dT\d\d:\d\d:\d\d\.\d{3}Z$/);
    expect(Date.parse(auth.user!.created_at)).toBeGreaterThanOrEqual(before - 1);
    await waitFor(() => expect(sessionStorage.getItem(TOKEN_KEY)).toBe('tok'));
    expect(auth.isAuthenticated).toBe(true);
  });
});

describe('onboarding and sign-out', () => {
  it('completeOnboarding stores exactly "true"', () => {
    fakeService({});
    start(null);
    act(() => auth.completeOnboarding());
    expect(localStorage.getItem(ONBOARDING_KEY)).toBe('true');
    expect(auth.hasCompletedOnboarding).toBe(true);
  });

  it('logout forgets the token and onboarding without asking the service', async () => {
    const { requests } = fakeService({
      'POST /api/auth/login': () => jsonResponse(200, { access_token: 'tok', user: ada }),
    });
    start(null);
    await act(() => auth.login({ email: ada.email, password: 'pw' }));
    act(() => auth.completeOnboarding());
    act(() => auth.logout());
    await waitFor(() => expect(sessionStorage.getItem(TOKEN_KEY)).toBeNull());
    expect(localStorage.getItem(ONBOARDING_KEY)).toBeNull();
    expect(apiClient.getToken()).toBeNull();
    expect(auth).toMatchObject({ user: null, token: null, isAuthenticated: false, hasCompletedOnboarding: false });
    expect(requests).toHaveLength(1);
  });
});

describe('fetchUser', () => {
  it('sends nothing and changes nothing without a token', async () => {
    const { requests } = fakeService({});
    start(null);
    const before = { ...auth };
    await act(() => auth.fetchUser());
    expect(requests).toEqual([]);
    expect(auth).toMatchObject({ user: before.user, token: before.token, isAuthenticated: before.isAuthenticated });
  });

  it('refreshes the user record', async () => {
    let served = ada;
    fakeService({ 'GET /api/auth/me': () => jsonResponse(200, served) });
    start('tok');
    await waitFor(() => expect(auth.user).toEqual(ada));
    served = { ...ada, full_name: 'Ada King' };
    await act(() => auth.fetchUser());
    expect(auth.user?.full_name).toBe('Ada King');
  });

  it('ends the session as logout does when the check is refused', async () => {
    let refuse = false;
    fakeService({
      'GET /api/auth/me': () => (refuse ? jsonResponse(401, { detail: 'Expired' }) : jsonResponse(200, ada)),
    });
    localStorage.setItem(ONBOARDING_KEY, 'true');
    sessionStorage.setItem(TOKEN_KEY, 'tok');
    start('tok');
    await waitFor(() => expect(auth.isAuthenticated).toBe(true));
    refuse = true;
    await act(() => auth.fetchUser());
    expect(consoleError).toHaveBeenCalledWith('Fetch user error:', new Error('Expired'));
    expect(auth).toMatchObject({ user: null, token: null, isAuthenticated: false, hasCompletedOnboarding: false });
    expect(sessionStorage.getItem(TOKEN_KEY)).toBeNull();
    expect(localStorage.getItem(ONBOARDING_KEY)).toBeNull();
  });
});

it('useAuth outside the provider names the mistake', () => {
  expect(() => renderHook(() => useAuth())).toThrow('useAuth must be used within an AuthProvider');
});
