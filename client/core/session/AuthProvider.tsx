// The session store: who is signed in, the bearer token, the onboarding flag, and the account operations.
import { createContext, useCallback, useContext, useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { earlyRequest } from '../earlyRequest';
import { apiClient } from '../apiClient';
import type { User } from '../shapes';
import {
  authPaths,
  type LoginRequest,
  type LoginResponse,
  type RegisterRequest,
  type RegisterResponse,
} from './authRecords';
import { onboardingFlag } from './onboardingFlag';
import { tokenStore } from './tokenStore';

export interface AuthState {
  user: User | null;
  token: string | null;
  isAuthenticated: boolean;
  hasCompletedOnboarding: boolean;
  isLoading: boolean;
}

export interface AuthContextValue extends AuthState {
  login(credentials: LoginRequest): Promise<void>;
  register(account: RegisterRequest): Promise<void>;
  logout(): void;
  completeOnboarding(): void;
  fetchUser(): Promise<void>;
}

/** Who the restored token belongs to, asked as the client boots, beside the first screen's code. */
export const identityRequest = earlyRequest(() => apiClient.get<User>(authPaths.me));

const AuthContext = createContext<AuthContextValue | null>(null);

export function AuthProvider({ initialToken, children }: { initialToken: string | null; children: ReactNode }) {
  const [state, setState] = useState<AuthState>(() => {
    const token = initialToken ? initialToken : null;
    // Handed over during the first render, because the screens' own effects run before ours
    // and their first requests must already carry the restored token.
    if (token) apiClient.setToken(token);
    return {
      user: null,
      token,
      isAuthenticated: false,
      hasCompletedOnboarding: onboardingFlag.read(),
      isLoading: false,
    };
  });

  // Bumped by every sign-in, registration and sign-out, so that an identity check that was
  // started before one of them cannot undo it when its answer arrives late.
  const generation = useRef(0);

  const signIn = useCallback((token: string, user: User) => {
    generation.current += 1;
    apiClient.setToken(token);
    setState((s) => ({ ...s, token, user, isAuthenticated: true }));
    // The credential store may be slow, or may ask the user to unlock it: the session starts with
    // the token in memory and the save finishes on its own (a failure is logged by the store).
    void tokenStore.write(token);
  }, []);

  const logout = useCallback(() => {
    generation.current += 1;
    void tokenStore.remove();
    onboardingFlag.clear();
    apiClient.setToken(null);
    setState((s) => ({ ...s, token: null, user: null, isAuthenticated: false, hasCompletedOnboarding: false }));
  }, []);

  const started = useRef(false);
  useEffect(() => {
    if (started.current || !initialToken) return;
    started.current = true;
    const startedAt = generation.current;
    identityRequest.take().then(
      (user) => {
        if (generation.current !== startedAt) return;
        setState((s) => ({ ...s, user, isAuthenticated: true }));
      },
      (error: unknown) => {
        console.error('Failed to fetch user:', error);
        if (generation.current !== startedAt) return;
        void tokenStore.remove();
        apiClient.setToken(null);
        setState((s) => ({ ...s, token: null, isAuthenticated: false }));
      },
    );
  }, [initialToken]);

  /** Sign-in and registration: loading while the request runs, errors logged and passed back unchanged. */
  const signInWith = useCallback(
    async (logLine: string, request: () => Promise<{ token: string; user: User }>) => {
      setState((s) => ({ ...s, isLoading: true }));
      try {
        const { token, user } = await request();
        signIn(token, user);
      } catch (error) {
        console.error(logLine, error);
        throw error;
      } finally {
        setState((s) => ({ ...s, isLoading: false }));
      }
    },
    [signIn],
  );

  const login = useCallback(
    ({ email, password }: LoginRequest) =>
      signInWith('Login error:', async () => {
        const answer = await apiClient.post<LoginResponse>(authPaths.login, { email, password });
        return { token: answer.access_token, user: answer.user };
      }),
    [signInWith],
  );

  const register = useCallback(
    ({ email, password, full_name }: RegisterRequest) =>
      signInWith('Register error:', async () => {
        const answer = await apiClient.post<RegisterResponse>(authPaths.register, { email, password, full_name });
        // The answer carries no picture or creation time; they stay unknown until the next fetch.
        const user: User = {
          id: answer.id,
          email: answer.email,
          full_name: answer.full_name,
          profile_picture_url: null,
          created_at: new Date().toISOString(),
        };
        return { token: answer.access_token, user };
      }),
    [signInWith],
  );

  const completeOnboarding = useCallback(() => {
    onboardingFlag.set();
    setState((s) => ({ ...s, hasCompletedOnboarding: true }));
  }, []);

  const fetchUser = useCallback(async () => {
    // The client holds the same token as the state, and is current even within the render that changed it.
    if (apiClient.getToken() === null) return;
    const startedAt = generation.current;
    try {
      const user = await apiClient.get<User>(authPaths.me);
      if (generation.current !== startedAt) return;
      setState((s) => ({ ...s, user, isAuthenticated: true }));
    } catch (error) {
      console.error('Fetch user error:', error);
      if (generation.current === startedAt) logout();
    }
  }, [logout]);

  const value = useMemo<AuthContextValue>(
    () => ({ ...state, login, register, logout, completeOnboarding, fetchUser }),
    [state, login, register, logout, completeOnboarding, fetchUser],
  );

  return <AuthContext.Provider value={value}>{children}</AuthContext.Provider>;
}

export function useAuth(): AuthContextValue {
  const value = useContext(AuthContext);
  if (!value) throw new Error('useAuth must be used within an AuthProvider');
  return value;
}
