// A stand-in for the desktop host's page bridge, with an in-memory credential store.
import type { WexlyHost } from '../core/host';

export function installFakeHost({ failWith }: { failWith?: string } = {}) {
  const credentials = new Map<string, string>();
  const host: WexlyHost = {
    async invoke(command, args = {}) {
      if (failWith) throw new Error(failWith);
      const key = String(args.key);
      switch (command) {
        case 'credential_get':
          return credentials.get(key) ?? null;
        case 'credential_set':
          credentials.set(key, String(args.value));
          return null;
        case 'credential_delete':
          credentials.delete(key);
          return null;
        default:
          throw new Error(`unknown command: ${command}`);
      }
    },
  };
  window.wexlyHost = host;
  return { credentials, uninstall: () => delete window.wexlyHost };
}
