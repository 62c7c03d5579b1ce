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
 * A store that cannot be reached (no credential service, storage disabled) must not stop the
 * client: reading then finds no token, and a failed write leaves the session usable for this run.
 */
export const tokenStore = {
  async read(): Promise<string | null> {
    try {
      const token = await backend().read();
      return token ? token : null;
    } catch (error) {
      console.error('Failed to read the stored token:', error);
      return null;
    }
  },
  async write(token: string): Promise<void> {
    try {
      await backend().write(token);
    } catch (error) {
      console.error('Failed to store the token:', error);
    }
  },
  async remove(): Promise<void> {
    try {
      await backend().remove();
    } catch (error) {
      console.error('Failed to remove the stored token:', error);
    }
  },
};
