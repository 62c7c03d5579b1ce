// The board screen's model and its flows: load, create, save, delete and the move after a drop.
import { useCallback, useEffect, useRef, useState } from 'react';
import { appendToFirst, placeOf, removeCard, replaceCard } from './boardEdits';
import { createdCard, updateRequestOf } from './boardMapping';
import type { CreateForm } from './CreateTaskDialog';
import { boardRequest, loadBoard } from './loadBoard';
import type { BoardColumn, BoardTask, CreateTaskRequest } from './taskRecords';
import { tasksService } from './tasksService';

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

  // State is written only once the answer is in, and only by the newest load.
  const fetchBoard = useCallback((first = false) => {
    const ticket = ++latestLoad.current;
    const current = () => shown.current && ticket === latestLoad.current;
    return (first ? boardRequest.take() : loadBoard())
      .then((loaded) => {
        if (!current()) return;
        // In one go: the columns draw only the cards in view, however many there are.
        setBoard(loaded);
        if (loaded.length > 0) setNarrowColumn(loaded[0].id);
        setLoading(false);
      })
      .catch((failure: unknown) => {
        console.error('Failed to load tasks:', failure);
        if (current()) setLoading(false);
      });
  }, []);

  const reload = useCallback(() => {
    setLoading(true);
    return fetchBoard();
  }, [fetchBoard]);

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

  async function save(card: BoardTask): Promise<boolean> {
    const ticket = (latestSave.current.get(card.id) ?? 0) + 1;
    latestSave.current.set(card.id, ticket);
    try {
      await tasksService.updateTask(card.id, updateRequestOf(card));
      if (latestSave.current.get(card.id) === ticket) setBoard((current) => replaceCard(current, card));
      return true;
    } catch (failure) {
      console.error('Failed to update task:', failure);
      window.alert('Failed to update task');
      return false;
    }
  }

  async function remove(id: string): Promise<boolean> {
    if (!window.confirm('Are you sure you want to delete this task?')) return false;
    try {
      await tasksService.deleteTask(id);
      setBoard((current) => removeCard(current, id));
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
    if (!place) return;
    try {
      await tasksService.moveTask(taskId, place);
    } catch (failure) {
      console.error('Failed to move task:', failure);
      void reload();
    }
  }

  return { board, setBoard, loading, narrowColumn, setNarrowColumn, creating, reload, create, save, remove, dropped };
}
