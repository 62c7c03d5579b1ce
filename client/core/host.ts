// The desktop host's page bridge, present only when the client runs inside the host's window.

export interface WexlyHost {
  /** Resolves with the command's JSON reply or rejects with the host's error text. */
  invoke(command: string, args?: Record<string, unknown>): Promise<unknown>;
}

declare global {
  interface Window {
    wexlyHost?: WexlyHost;
  }
}

export function getHost(): WexlyHost | undefined {
  return typeof window === 'undefined' ? undefined : window.wexlyHost;
}
