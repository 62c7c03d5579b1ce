// Hands the session's change events to whoever registered for their kinds; every subscriber gets
// every resync.
import type { ChangeEvent, ChangeKind } from './changeEvent';

type Subscriber = { kinds: ReadonlySet<ChangeKind>; onChange: (event: ChangeEvent) => void };

const subscribers = new Set<Subscriber>();

/** Registers for the events of `kinds` and every resync; the returned function unregisters. */
export function subscribeChanges(kinds: readonly ChangeKind[], onChange: (event: ChangeEvent) => void): () => void {
  const subscriber: Subscriber = { kinds: new Set(kinds), onChange };
  subscribers.add(subscriber);
  return () => {
    subscribers.delete(subscriber);
  };
}

export function publishChange(event: ChangeEvent): void {
  // A copy: a handler may unsubscribe itself or others while the event goes round.
  for (const subscriber of [...subscribers]) {
    if (event.kind !== 'resync' && !subscriber.kinds.has(event.kind)) continue;
    try {
      subscriber.onChange(event);
    } catch (error) {
      // One screen's failure must not keep the event from the others.
      console.error('A change handler failed:', error);
    }
  }
}
