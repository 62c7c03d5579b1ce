import { act, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { emitChange } from '../../testing/fakeChangeStream';
import type { ChangeEvent, RecordChange } from './changeEvent';
import { isHeld } from './heldChange';
import { RELOAD_DELAY_MS, useChangeReload } from './useChangeReload';

const change = (id: string, revision: number, op: RecordChange['op'] = 'updated'): RecordChange => ({
  kind: 'task',
  id,
  op,
  revision,
});

let shown: Map<string, number>;
let reloads: number;

function Screen({ paused = false }: { paused?: boolean }) {
  useChangeReload(['task'], () => reloads++, { holds: (c) => isHeld(c, shown.get(c.id)), paused });
  return null;
}

const after = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));
const emit = (...events: ChangeEvent[]) => act(() => events.forEach(emitChange));

beforeEach(() => {
  vi.useFakeTimers();
  shown = new Map([['t1', 3]]);
  reloads = 0;
});
afterEach(() => vi.useRealTimers());

describe('useChangeReload', () => {
  it('gathers a burst into one reload, a moment after its first event', async () => {
    render(<Screen />);
    emit(change('t1', 4));
    await after(RELOAD_DELAY_MS - 50);
    emit(change('t2', 1, 'created'), change('t1', 5));
    await after(49);
    expect(reloads).toBe(0);
    await after(1);
    expect(reloads).toBe(1);
    await after(1000);
    expect(reloads).toBe(1);
  });

  it.each([
    ['an update to a revision shown', [change('t1', 3)], 0],
    ['an older revision', [change('t1', 2)], 0],
    ['the deletion of a record not shown', [change('t9', 2, 'deleted')], 0],
    ['another kind', [{ kind: 'note', id: 'n', op: 'created', revision: 1 } as const], 0],
    ['a newer revision', [change('t1', 4)], 1],
    ['the deletion of a record shown', [change('t1', 4, 'deleted')], 1],
    ['a record not shown', [change('t2', 1, 'created')], 1],
    ['a resync', [{ kind: 'resync' } as const], 1],
  ] as [string, ChangeEvent[], number][])('%s: %i reloads', async (_case, events, expected) => {
    render(<Screen />);
    emit(...events);
    await after(RELOAD_DELAY_MS);
    expect(reloads).toBe(expected);
  });

  it('skips a change the screen came to hold while the reload waited (its own write answered late)', async () => {
    render(<Screen />);
    emit(change('t2', 1, 'created'));
    shown.set('t2', 1);
    await after(RELOAD_DELAY_MS);
    expect(reloads).toBe(0);
  });

  it('while paused, holds the reload back and runs it once on resuming', async () => {
    const { rerender } = render(<Screen paused />);
    emit(change('t1', 4));
    await after(RELOAD_DELAY_MS * 10);
    emit(change('t1', 5));
    await after(RELOAD_DELAY_MS * 10);
    expect(reloads).toBe(0);
    rerender(<Screen paused={false} />);
    expect(reloads).toBe(1);
    await after(RELOAD_DELAY_MS * 10);
    expect(reloads).toBe(1);
  });

  it('reloads nothing once the screen is gone', async () => {
    const { unmount } = render(<Screen />);
    emit(change('t1', 4));
    unmount();
    await after(RELOAD_DELAY_MS);
    expect(reloads).toBe(0);
  });
});
