// Whether the board already shows a change that came in on the stream, by the revisions it holds.
import { isHeld, type RecordChange } from '../../core/changes';
import { findCard } from './boardEdits';
import type { BoardColumn } from './taskRecords';

export function boardHolds(board: BoardColumn[], change: RecordChange): boolean {
  if (change.kind === 'column') return isHeld(change, board.find((column) => column.id === change.id)?.revision);
  if (change.kind === 'task') return isHeld(change, findCard(board, change.id)?.revision);
  return false;
}
