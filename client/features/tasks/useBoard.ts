// The board screen's model and its flows: load, create, save, delete, the move after a drop, and
// following changes made elsewhere.
import { useCallback, useEffect, useRef, useState } from 'react';
import { useChangeReload } from '../../core/changes';
import { offerUndo } from '../../ui/undoOffer';
import { appendToFirst, findCard, placeOf, removeCard, replaceCard } from './boardEdits';
import { boardHolds } from './boardHolds';
import { createdCard } from './boardMapping';
import { cardSaver, type SaveOutcome } from './cardSaves';
import type { CreateForm } from './CreateTaskDialog';
import { boardRequest, loadBoard } from './loadBoard';
import type { BoardColumn, BoardTask, CreateTaskRequest } from './taskRecords';
import { tasksService } from './tasksService';
import { useHandsOn } from './useHandsOn';

export function createRequestOf(form: CreateForm, column: BoardColumn): CreateTaskRequest {
  const request: CreateTaskRequest = {
    title: form.title,
    description: form.description,
    column_id: column.id,
    priority: form.priority,
    status: 'pending',
    position: column.tasks.length,
  };
  if (form.deadline) request.due_date = form.deadline;
  if (form.category) request.category = form.category;
  return request;
}

export function useBoard() {
  // A board whose load came in before the screen's first draw is drawn at once, with no placeholder.
  const [arrived] = useState(() => boardRequest.arrived()?.value);
  const [board, setBoard] = useState<BoardColumn[]>(arrived ?? []);
  const [loading, setLoading] = useState(arrived === undefined);
  const [narrowColumn, setNarrowColumn] = useState(arrived?.[0]?.id ?? 'onDeck');
  const [creating, setCreating] = useState(false);
  const creatingNow = useRef(false);
  const boardNow = useRef(board);
  useEffect(() => {
    boardNow.current = board;
  }, [board]);
  // Only the newest load and the newest save of a card may write the board: an older answer
  // arriving late would bring back what the user has already changed.
  const latestLoad = useRef(0);
  const latestSave = useRef(new Map<string, number>());
  const shown = useRef(true);
  const [saveCard] = useState(cardSaver);
  // A drag, and the move that follows its drop, must not see the board change under them.
  const { active: handsOn, take: takeHold, release: releaseHold, missed: loadMissed } = useHandsOn();

  // State is written only once the answer is in, and only by the newest load.
  const fetchBoard = useCallback(
    (first = false) => {
      const ticket = ++latestLoad.current;
      const current = () => shown.current && ticket === latestLoad.current;
      return (first ? boardRequest.take() : loadBoard())
        .then((loaded) => {
          if (!current() || loadMissed()) return;
          // In one go: the columns draw only the cards in view, however many there are.
          setBoard(loaded);
          // A narrow window keeps the column it shows, unless that column is gone.
          setNarrowColumn((chosen) =>
            loaded.length === 0 || loaded.some((column) => column.id === chosen) ? chosen : loaded[0].id,
          );
          setLoading(false);
        })
        .catch((failure: unknown) => {
          console.error('Failed to load tasks:', failure);
          if (current()) setLoading(false);
        });
    },
    [loadMissed],
  );

  const letGo = useCallback(() => {
    if (releaseHold()) void fetchBoard();
  }, [releaseHold, fetchBoard]);

  const reload = useCallback(() => {
    setLoading(true);
    return fetchBoard();
  }, [fetchBoard]);

  // Changes made elsewhere are drawn over the board as it stands, without placeholders.
  useChangeReload(['task', 'column'], () => void fetchBoard(), {
    holds: (change) => boardHolds(boardNow.current, change),
    paused: handsOn,
  });

  useEffect(() => {
    shown.current = true;
    if (arrived) boardRequest.forget();
    else void fetchBoard(true);
    return () => {
      shown.current = false;
    };
  }, [arrived, fetchBoard]);

  /** Resolves true when the task was created and the dialog may close. */
  async function create(form: CreateForm): Promise<boolean> {
    // A ref, not the state: a second press in the same frame must see the first one.
    if (creatingNow.current) return false;
    if (!form.title.trim()) {
      window.alert('Please enter a task title');
      return false;
    }
    const first = boardNow.current[0];
    if (!first) {
      window.alert('No columns available');
      return false;
    }
    creatingNow.current = true;
    setCreating(true);
    try {
      const answer = await tasksService.createTask(createRequestOf(form, first));
      setBoard((current) => appendToFirst(current, createdCard(answer, form.category)));
      return true;
    } catch (failure) {
      console.error('Failed to create task:', failure);
      window.alert('Failed to create task');
      return false;
    } finally {
      creatingNow.current = false;
      setCreating(false);
    }
  }

  /**
   * The card carries the revision its edit started from; a stale save hands back the stored task.
   * Null when a newer save of the card has the last word, whatever became of this one.
   */
  async function save(card: BoardTask): Promise<SaveOutcome | null> {
    const ticket = (latestSave.current.get(card.id) ?? 0) + 1;
    latestSave.current.set(card.id, ticket);
    const saved = await saveCard(card);
    if (latestSave.current.get(card.id) !== ticket) return null;
    if (saved.outcome === 'saved') {
      setBoard((current) => replaceCard(current, { ...card, revision: saved.revision }));
    } else if (saved.outcome === 'stale') {
      setBoard((current) => replaceCard(current, saved.current));
    } else {
      console.error('Failed to update task:', saved.failure);
      window.alert('Failed to update task');
    }
    return saved;
  }

  async function remove(id: string): Promise<boolean> {
    if (!window.confirm('Are you sure you want to delete this task?')) return false;
    const title = findCard(boardNow.current, id)?.title ?? '';
    try {
      await tasksService.deleteTask(id);
      setBoard((current) => removeCard(current, id));
      offerUndo({ kind: 'task', id, title });
      return true;
    } catch (failure) {
      console.error('Failed to delete task:', failure);
      window.alert('Failed to delete task');
      return false;
    }
  }

  /** Sent on every completed drop, with where the card now stands; a refusal brings back the service's board. */
  async function dropped(taskId: string) {
    const place = placeOf(boardNow.current, taskId);
    if (!place) return letGo();
    try {
      const moved = await tasksService.moveTask(taskId, place);
      // The move's own event then finds the board holding it.
      if (typeof moved?.revision === 'number') {
        setBoard((current) => {
          const card = findCard(current, taskId);
          return card ? replaceCard(current, { ...card, revision: moved.revision }) : current;
        });
      }
      letGo();
    } catch (failure) {
      console.error('Failed to move task:', failure);
      releaseHold();
      void reload();
    }
  }

  return {
    board,
    setBoard,
    loading,
    narrowColumn,
    setNarrowColumn,
    creating,
    reload,
    create,
    save,
    remove,
    dropped,
    dragStarted: takeHold,
    dragCancelled: letGo,
  };
}
