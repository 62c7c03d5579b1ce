import { describe, expect, it } from 'vitest';
import { deferred } from '../../testing/fakeFetch';
import { createSaveQueue, type SaveState } from './saveQueue';

describe('save queue', () => {
  it('sends a slow first save, skips the superseded middle one, and ends with the newest on the service', async () => {
    const first = deferred<void>();
    let stored = '';
    const sent: string[] = [];
    const states: SaveState[] = [];
    const queue = createSaveQueue<string>(
      async (value) => {
        sent.push(value);
        if (value === 'one') await first.promise;
        stored = value;
      },
      (state) => states.push(state),
    );
    const saves = [queue.save('one'), queue.save('two'), queue.save('three')];
    expect(sent).toEqual(['one']);
    first.resolve();
    await Promise.all(saves);
    expect(sent).toEqual(['one', 'three']);
    expect(stored).toBe('three');
    expect(states.at(-1)).toBe('saved');
  });

  it('reports a failure, and a later good save clears it', async () => {
    const states: SaveState[] = [];
    const queue = createSaveQueue<boolean>(
      async (ok) => {
        if (!ok) throw new Error('down');
      },
      (state) => states.push(state),
    );
    await queue.save(false);
    expect(states).toEqual(['saving', 'failed']);
    await queue.save(true);
    expect(states).toEqual(['saving', 'failed', 'saving', 'saved']);
    await queue.idle();
  });
});
