// The task open in the detail view. It follows the board as changes come in, and comes back with
// the user's edit when a save failed, over the stored task when it was refused because the task
// changed elsewhere.
import { useCallback, useState } from 'react';
import { findCard } from './boardEdits';
import type { BoardColumn, BoardTask } from './taskRecords';

export const STALE_TASK_NOTICE =
  'This task was changed on another device. Your changes are kept; review and save again.';
export const UNSAVED_TASK_NOTICE = 'Your changes could not be saved. They are kept here; save again.';

type Opening = {
  id: string;
  /** The card as last seen, shown should the board lose it (deleted elsewhere). */
  last: BoardTask;
  /** The user's edit to show again, over the stored task. */
  edited?: BoardTask;
  notice?: string;
  /** Each opening is a view of its own: a refused save's detail replaces the one closing. */
  serial: number;
};

let openings = 0;

export function useOpenDetail(board: BoardColumn[]) {
  const [opening, setOpening] = useState<Opening | null>(null);
  const open = useCallback((task: BoardTask) => setOpening({ id: task.id, last: task, serial: ++openings }), []);
  const reopen = useCallback(
    (current: BoardTask, edited: BoardTask, notice: string) =>
      setOpening({ id: current.id, last: current, edited, notice, serial: ++openings }),
    [],
  );
  const close = useCallback(() => setOpening(null), []);
  const task = opening ? (findCard(board, opening.id) ?? opening.last) : null;
  return {
    task,
    edited: opening?.edited,
    notice: opening?.notice,
    key: opening ? `${opening.id}:${opening.serial}` : '',
    open,
    reopen,
    close,
  };
}
