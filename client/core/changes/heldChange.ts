// Whether a screen already shows what a change event reports, judged by the revision it holds of
// the record: the window's own writes come back on its stream, and need no reload.
import type { RecordChange } from './changeEvent';

/** `known` is the revision of the record the screen shows, or undefined when it shows none. */
export function isHeld(change: RecordChange, known: number | undefined): boolean {
  if (change.op === 'deleted') return known === undefined;
  return known !== undefined && known >= change.revision;
}
