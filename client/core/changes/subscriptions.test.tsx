import { render } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { emitChange } from '../../testing/fakeChangeStream';
import type { ChangeEvent, ChangeKind } from './changeEvent';
import { subscribeChanges } from './changeHub';
import { useChanges } from './useChanges';

const task: ChangeEvent = { kind: 'task', id: 't1', op: 'updated', revision: 2 };
const note: ChangeEvent = { kind: 'note', id: 'n1', op: 'created', revision: 1 };
const resync: ChangeEvent = { kind: 'resync' };

const stops: (() => void)[] = [];
afterEach(() => {
  stops.splice(0).forEach((stop) => stop());
  vi.restoreAllMocks();
});

function subscriber(kinds: ChangeKind[]) {
  const seen: ChangeEvent[] = [];
  stops.push(subscribeChanges(kinds, (event) => seen.push(event)));
  return seen;
}

describe('subscribeChanges', () => {
  it('hands each subscriber the events of its kinds and every resync', () => {
    const tasks = subscriber(['task', 'column']);
    const notes = subscriber(['note']);
    [task, note, resync].forEach(emitChange);
    expect(tasks).toEqual([task, resync]);
    expect(notes).toEqual([note, resync]);
  });

  it('stops handing over once unsubscribed, even in the middle of an event', () => {
    const seen: string[] = [];
    const stopSecond = subscribeChanges(['task'], () => seen.push('second'));
    const stopFirst = subscribeChanges(['task'], () => {
      seen.push('first');
      stopSecond();
    });
    stops.push(stopFirst, stopSecond);
    emitChange(task);
    emitChange(task);
    expect(seen).toEqual(['second', 'first', 'first']);
  });

  it('one failing handler keeps the event from none of the others', () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    stops.push(
      subscribeChanges(['task'], () => {
        throw new Error('broken screen');
      }),
    );
    const seen = subscriber(['task']);
    emitChange(task);
    expect(seen).toEqual([task]);
  });
});

describe('useChanges', () => {
  function Listener({ label, kinds, log }: { label: string; kinds: ChangeKind[]; log: string[] }) {
    useChanges(kinds, (event) => log.push(`${label}:${event.kind}`));
    return null;
  }

  it('calls the latest handler, registered once across renders, and unregisters on unmount', () => {
    const log: string[] = [];
    const { rerender, unmount } = render(<Listener label="a" kinds={['task']} log={log} />);
    rerender(<Listener label="b" kinds={['task']} log={log} />);
    emitChange(task);
    emitChange(note);
    rerender(<Listener label="c" kinds={['note']} log={log} />);
    emitChange(task);
    emitChange(note);
    unmount();
    emitChange(resync);
    expect(log).toEqual(['b:task', 'c:note']);
  });
});
