// The few records every feature shares: the signed-in user, a decoded stream event and a result card.

/** The service's record of the signed-in person, kept exactly as sent. */
export interface User {
  id: string;
  email: string;
  full_name: string;
  profile_picture_url: string | null;
  created_at: string;
  [extra: string]: unknown;
}

/**
 * One decoded line of a streamed answer. Only well-formed events of the five known types reach a
 * caller; a "ui" event always carries both `component` and `data`.
 */
export type StreamEvent =
  | { type: 'conversation'; conversation_id?: string }
  | { type: 'status'; status?: string; content?: string }
  | { type: 'token'; content?: string }
  | { type: 'error'; content?: string }
  | { type: 'ui'; component: string; data: unknown };

/** Card names the assistant sends with a "ui" event. */
export type ResultCardName =
  'task_list' | 'note_list' | 'knowledge_results' | 'action_items' | 'subtask_list' | 'column_list' | 'collection_list';

/** A structured result attached to an assistant message, taken whole from a "ui" event. */
export interface ResultCard {
  component: string;
  data: unknown;
}
