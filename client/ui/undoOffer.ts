// The offer to undo the latest delete. Features make it right after a delete lands; the frame's
// toast shows it. One at a time: a newer delete takes the place of the offer before it.
import { useSyncExternalStore } from 'react';
import type { DeletedRecord } from '../core/trash';

/** `serial` tells two deletes of the same record apart, so each gets its own offer. */
export type UndoOffer = DeletedRecord & { serial: number };

let offer: UndoOffer | null = null;
let serial = 0;
const listeners = new Set<() => void>();

function show(next: UndoOffer | null) {
  offer = next;
  for (const listener of [...listeners]) listener();
}

const subscribe = (listener: () => void) => {
  listeners.add(listener);
  return () => void listeners.delete(listener);
};

export function offerUndo(deleted: DeletedRecord): void {
  serial += 1;
  show({ ...deleted, serial });
}

/** Withdraws this offer; one that has already taken its place stays. */
export function withdrawUndo(which: UndoOffer): void {
  if (offer === which) show(null);
}

export function withdrawAllUndo(): void {
  show(null);
}

export function useUndoOffer(): UndoOffer | null {
  return useSyncExternalStore(subscribe, () => offer);
}
