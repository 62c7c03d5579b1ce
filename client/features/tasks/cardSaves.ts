// Saves a card from the detail editor with the revision its edit started from. The detail closes at
// once, so two saves of one card from this window can overlap: the second then names the revision
// the first replaced and is refused for this window's own write; it is sent again on top of it.
import { StaleWriteError } from '../../core/staleWrite';
import { toBoardTask, updateRequestOf } from './boardMapping';
import type { BoardTask, Task } from './taskRecords';
import { tasksService } from './tasksService';

export type SaveOutcome =
  | { outcome: 'saved'; revision: number }
  | { outcome: 'stale'; current: BoardTask; message: string }
  | { outcome: 'failed'; failure: unknown };

const isTask = (value: unknown): value is Task =>
  typeof value === 'object' && value !== null && typeof (value as Task).id === 'string';

export function cardSaver() {
  // Per card, the revision this window's latest save produced (undefined when it failed).
  const ownRevisions = new Map<string, Promise<number | undefined>>();

  async function send(card: BoardTask, revision: number): Promise<number> {
    const answer = await tasksService.updateTask(card.id, updateRequestOf(card), revision);
    return typeof answer?.revision === 'number' ? answer.revision : revision;
  }

  async function saveOnce(card: BoardTask, before: Promise<number | undefined> | undefined): Promise<number> {
    try {
      return await send(card, card.revision);
    } catch (failure) {
      const current = failure instanceof StaleWriteError && isTask(failure.current) ? failure.current : null;
      if (!current || !before || (await before) !== current.revision) throw failure;
      return send(card, current.revision);
    }
  }

  /** The stored task when it was changed elsewhere: from the refusal, or read again. */
  async function currentOf(failure: StaleWriteError, id: string): Promise<BoardTask> {
    return toBoardTask(isTask(failure.current) ? failure.current : await tasksService.getTask(id));
  }

  return async function save(card: BoardTask): Promise<SaveOutcome> {
    const saving = saveOnce(card, ownRevisions.get(card.id));
    ownRevisions.set(
      card.id,
      saving.catch(() => undefined),
    );
    try {
      return { outcome: 'saved', revision: await saving };
    } catch (failure) {
      if (!(failure instanceof StaleWriteError)) return { outcome: 'failed', failure };
      try {
        return { outcome: 'stale', current: await currentOf(failure, card.id), message: failure.message };
      } catch (readFailure) {
        return { outcome: 'failed', failure: readFailure };
      }
    }
  };
}
