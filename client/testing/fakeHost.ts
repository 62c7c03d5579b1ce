// A stand-in for the desktop host's page bridge, with an in-memory credential store.
import type { WexlyHost } from '../core/host';

type Options = {
  /** Every command fails with this text, as a locked or absent credential store does. */
  failWith?: string;
  /** Saves wait until `releaseWrites` is called, as a store that asks the user to unlock it does. */
  holdWrites?: boolean;
};

export function installFakeHost({ failWith, holdWrites = false }: Options = {}) {
  const credentials = new Map<string, string>();
  let releaseWrites!: () => void;
  const writesReleased = holdWrites ? new Promise<void>((resolve) => (releaseWrites = resolve)) : Promise.resolve();
  const host: WexlyHost = {
    async invoke(command, args = {}) {
      if (failWith) throw new Error(failWith);
      const key = String(args.key);
      switch (command) {
        case 'credential_get':
          return credentials.get(key) ?? null;
        case 'credential_set':
          await writesReleased;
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
  return { credentials, releaseWrites: () => releaseWrites(), uninstall: () => delete window.wexlyHost };
}
