// Turns the service's task records into board cards and board edits back into requests.
import type { BoardColumn, BoardTask, Column, Task, TaskList, TaskStatus, UpdateTaskRequest } from './taskRecords';

const statusProgress: Record<string, number> = { pending: 0, in_progress: 50, completed: 100 };

/** The band of progress values each status stands for. */
export function statusOfProgress(progress: number): TaskStatus {
  if (progress <= 0) return 'pending';
  if (progress >= 100) return 'completed';
  return 'in_progress';
}

/**
 * The exact percentage the service kept, when it agrees with the status; otherwise the status's
 * own value, so a status changed elsewhere is never contradicted by an old number.
 */
export function progressOf(task: Pick<Task, 'status' | 'progress'>): number {
  const fromStatus = statusProgress[task.status] ?? 0;
  const exact = task.progress;
  if (typeof exact !== 'number' || !Number.isInteger(exact) || exact < 0 || exact > 100) return fromStatus;
  return statusOfProgress(exact) === task.status ? exact : fromStatus;
}

export function categoryLabel(category: string | null | undefined): string {
  return category ? category.toUpperCase() : 'GENERAL';
}

export function toBoardTask(task: Task): BoardTask {
  const card: BoardTask = {
    id: task.id,
    title: task.title,
    description: task.description ?? '',
    category: categoryLabel(task.category),
    priority: task.priority,
    progress: progressOf(task),
    revision: task.revision,
  };
  if (task.due_date) card.deadline = task.due_date;
  return card;
}

/** The tasks of the listing answer, whose array is its `tasks` member. */
export function listedTasks(answer: unknown): Task[] {
  const tasks = (answer as TaskList | null)?.tasks;
  if (!Array.isArray(tasks)) throw new Error('The task list has no tasks');
  return tasks;
}

/** A card with the id of the column it stands in. */
export type PlacedCard = { column: string; card: BoardTask };

/** The listing answer's tasks as cards, in the service's order. */
export const placedCards = (answer: unknown): PlacedCard[] =>
  listedTasks(answer).map((task) => ({ column: task.column_id, card: toBoardTask(task) }));

/** Columns in the service's order; each holds its cards in the service's order, cards of no listed column are left out. */
export function boardOf(columns: Column[], placed: PlacedCard[]): BoardColumn[] {
  const byColumn = new Map<string, BoardTask[]>(columns.map((column) => [column.id, []]));
  for (const { column, card } of placed) byColumn.get(column)?.push(card);
  return columns.map((column) => ({
    id: column.id,
    title: column.name,
    tasks: byColumn.get(column.id) ?? [],
    revision: column.revision,
  }));
}

export const buildBoard = (columns: Column[], tasks: Task[]): BoardColumn[] => boardOf(columns, placedCards({ tasks }));

/** The card of a task the board itself just created; the category is the dialog's. */
export function createdCard(answer: Task, dialogCategory: string): BoardTask {
  const card: BoardTask = {
    id: answer.id,
    title: answer.title,
    description: answer.description ?? '',
    category: categoryLabel(dialogCategory),
    priority: answer.priority,
    progress: 0,
    revision: answer.revision,
  };
  if (answer.due_date) card.deadline = answer.due_date;
  return card;
}

/** Everything the detail editor changes reaches the service; an emptied deadline is cleared. */
export function updateRequestOf(card: BoardTask): UpdateTaskRequest {
  return {
    title: card.title,
    description: card.description,
    priority: card.priority,
    category: card.category,
    status: statusOfProgress(card.progress),
    progress: card.progress,
    due_date: card.deadline ? card.deadline : null,
  };
}
