// Keeps one save of a note in flight and sends only the newest waiting one after it, so an older
// save can never land on the service after a newer one.

export type SaveState = 'saved' | 'saving' | 'failed';

export interface SaveQueue<T> {
  /** Resolves once this save, or a newer one that took its place, has landed or failed. */
  save(value: T): Promise<void>;
  /** Resolves when nothing is in flight or waiting. */
  idle(): Promise<void>;
}

export function createSaveQueue<T>(
  send: (value: T) => Promise<void>,
  onState: (state: SaveState) => void,
): SaveQueue<T> {
  let pending: { value: T; waiters: (() => void)[] } | null = null;
  let running: Promise<void> | null = null;

  async function drain(): Promise<void> {
    while (pending) {
      const { value, waiters } = pending;
      pending = null;
      onState('saving');
      let failed = false;
      try {
        await send(value);
      } catch {
        failed = true;
      }
      // A newer save already waiting decides the state shown next.
      if (!pending) onState(failed ? 'failed' : 'saved');
      for (const done of waiters) done();
    }
    running = null;
  }

  return {
    save(value) {
      return new Promise<void>((resolve) => {
        const waiters = pending ? pending.waiters : [];
        waiters.push(resolve);
        pending = { value, waiters };
        if (!running) running = drain();
      });
    },
    idle() {
      return running ?? Promise.resolve();
    },
  };
}
