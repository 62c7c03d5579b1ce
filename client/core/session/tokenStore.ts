// Keeps the bearer token in a protected store: the OS credential store through the desktop host,
// or the tab's sessionStorage in a plain browser. Never in localStorage or a readable file.
import { getHost, type WexlyHost } from '../host';

export const TOKEN_KEY = 'wexly_token';

interface TokenBackend {
  read(): Promise<string | null>;
  write(token: string): Promise<void>;
  remove(): Promise<void>;
}

function hostBackend(host: WexlyHost): TokenBackend {
  return {
    async read() {
      const value = await host.invoke('credential_get', { key: TOKEN_KEY });
      return typeof value === 'string' ? value : null;
    },
    async write(token) {
      await host.invoke('credential_set', { key: TOKEN_KEY, value: token });
    },
    async remove() {
      await host.invoke('credential_delete', { key: TOKEN_KEY });
    },
  };
}

const sessionBackend: TokenBackend = {
  async read() {
    return window.sessionStorage.getItem(TOKEN_KEY);
  },
  async write(token) {
    window.sessionStorage.setItem(TOKEN_KEY, token);
  },
  async remove() {
    window.sessionStorage.removeItem(TOKEN_KEY);
  },
};

/** Chosen per call: the host's bridge is injected before the page's scripts run, but tests swap it. */
function backend(): TokenBackend {
  const host = getHost();
  return host ? hostBackend(host) : sessionBackend;
}

/*
 * Every operation waits for the one before it: a sign-out whose removal overtook a slow save
 * would otherwise leave the token stored.
 */
let last: Promise<unknown> = Promise.resolve();

/**
 * Runs the operation after the earlier ones. A store that cannot be reached (no credential
 * service, storage disabled) must not stop the client: the failure is logged once, without the
 * token, and `fallback` is the result.
 */
function inTurn<T>(operation: (store: TokenBackend) => Promise<T>, failure: string, fallback: T): Promise<T> {
  const run = last
    .then(() => operation(backend()))
    .catch((error: unknown) => {
      console.error(failure, error);
      return fallback;
    });
  last = run;
  return run;
}

export const tokenStore = {
  /** Resolves with null when no token is stored or the store cannot be read. */
  read(): Promise<string | null> {
    return inTurn(async (store) => (await store.read()) || null, 'Failed to read the stored token:', null);
  },
  write(token: string): Promise<void> {
    return inTurn((store) => store.write(token), 'Failed to store the token:', undefined);
  },
  remove(): Promise<void> {
    return inTurn((store) => store.remove(), 'Failed to remove the stored token:', undefined);
  },
};
