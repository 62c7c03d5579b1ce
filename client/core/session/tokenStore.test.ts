import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeHost } from '../../testing/fakeHost';
import { TOKEN_KEY, tokenStore } from './tokenStore';

afterEach(() => {
  delete window.wexlyHost;
  sessionStorage.clear();
  localStorage.clear();
  vi.restoreAllMocks();
});

const backends = [
  { name: 'the browser session', setUp: () => () => sessionStorage.getItem(TOKEN_KEY) },
  {
    name: 'the desktop host',
    setUp: () => {
      const { credentials } = installFakeHost();
      return () => credentials.get(TOKEN_KEY) ?? null;
    },
  },
];

describe.each(backends)('tokenStore in $name', ({ setUp }) => {
  it('writes, reads and removes the token under its key', async () => {
    const stored = setUp();
    await expect(tokenStore.read()).resolves.toBeNull();
    await tokenStore.write('tok-1');
    expect(stored()).toBe('tok-1');
    await expect(tokenStore.read()).resolves.toBe('tok-1');
    await tokenStore.remove();
    expect(stored()).toBeNull();
    await expect(tokenStore.read()).resolves.toBeNull();
  });

  it('never puts the token into localStorage', async () => {
    setUp();
    await tokenStore.write('tok-1');
    expect(localStorage.length).toBe(0);
  });
});

describe('tokenStore with the desktop host', () => {
  it('leaves sessionStorage alone', async () => {
    installFakeHost();
    await tokenStore.write('tok-1');
    expect(sessionStorage.getItem(TOKEN_KEY)).toBeNull();
  });

  it('lets a removal wait for a slow save, so that nothing stays stored', async () => {
    const host = installFakeHost({ holdWrites: true });
    host.credentials.set(TOKEN_KEY, 'older');
    const saving = tokenStore.write('tok-1');
    const removing = tokenStore.remove();
    host.releaseWrites();
    await Promise.all([saving, removing]);
    expect(host.credentials.has(TOKEN_KEY)).toBe(false);
  });

  it('reads no token and keeps going when the credential store fails', async () => {
    installFakeHost({ failWith: 'credential store locked' });
    const logged = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    await expect(tokenStore.read()).resolves.toBeNull();
    await expect(tokenStore.write('tok-1')).resolves.toBeUndefined();
    await expect(tokenStore.remove()).resolves.toBeUndefined();
    expect(logged).toHaveBeenCalledTimes(3);
    expect(JSON.stringify(logged.mock.calls)).not.toContain('tok-1');
  });
});
