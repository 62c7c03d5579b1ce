// The records the assistant's result cards show, as they arrive in a "ui" event.

export interface TaskResult {
  id: string;
  title: string;
  description?: string;
  priority: string;
  due_date?: string | null;
  column_name?: string | null;
  status?: string | null;
}

export interface NoteResult {
  id: string;
  title: string;
  content?: string | null;
  collection_name?: string | null;
}

export interface DocumentResult {
  id?: string;
  title?: string | null;
  content: string;
  source?: string | null;
}

export type ItemPriority = 'high' | 'medium' | 'low';

export interface ActionItem {
  text: string;
  priority?: ItemPriority;
}

export interface SubtaskSuggestion {
  title: string;
  priority: ItemPriority;
  description?: string;
}

export interface NamedRecord {
  id?: string;
  name?: string;
  title?: string;
}

/** Only objects of a list are shown; anything else in `data` counts as no records. */
export function recordsOf<T>(data: unknown): T[] {
  if (!Array.isArray(data)) return [];
  return data.filter((item): item is T => item !== null && typeof item === 'object' && !Array.isArray(item));
}

/** "01", "02" ... "100": at least two digits. */
export const twoDigits = (n: number) => String(n).padStart(2, '0');
