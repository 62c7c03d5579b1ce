// Turns the assistant's action items into tasks on the board's first column. The notes feature
// calls the task endpoints itself: features never import each other.
import { apiClient } from '../../core/apiClient';

export interface ActionItem {
  text: string;
  priority?: 'high' | 'medium' | 'low';
}

interface Column {
  id: string;
  name: string;
}

const COLUMNS = '/api/tasks/columns';
const TASKS = '/api/tasks';

/** A card's data as action items: anything but a list is none, and records without text are dropped. */
export function toActionItems(data: unknown): ActionItem[] {
  if (!Array.isArray(data)) return [];
  return data.flatMap((record: unknown) => {
    if (record === null || typeof record !== 'object') return [];
    const { text, priority } = record as { text?: unknown; priority?: unknown };
    if (typeof text !== 'string' || !text) return [];
    return priority === 'high' || priority === 'medium' || priority === 'low' ? [{ text, priority }] : [{ text }];
  });
}

export type TaskCreation = { kind: 'no-columns' } | { kind: 'created'; count: number; column: string };

/** One task after another, in list order; `onProgress` gets whole percent after each one. */
export async function createTasksFromItems(
  items: ActionItem[],
  noteTitle: string,
  onProgress: (percent: number) => void,
): Promise<TaskCreation> {
  const columns = await apiClient.get<Column[]>(COLUMNS);
  if (!Array.isArray(columns) || columns.length === 0) return { kind: 'no-columns' };
  const column = columns[0];
  for (const [index, item] of items.entries()) {
    await apiClient.post(TASKS, {
      title: item.text,
      description: `Created from note: ${noteTitle}`,
      column_id: column.id,
      priority: item.priority ?? 'medium',
      status: 'pending',
      position: 0,
    });
    onProgress(Math.round(((index + 1) * 100) / items.length));
  }
  return { kind: 'created', count: items.length, column: column.name };
}
