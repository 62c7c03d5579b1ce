// The service's endpoints and the records the client sends and receives; every service object imports from here.

// ---- Paths -------------------------------------------------------------------------------------
// Identifiers are chosen by the service and go into paths unchanged.

export const paths = {
  auth: {
    login: '/api/auth/login',
    register: '/api/auth/register',
    me: '/api/auth/me',
  },
  chat: {
    conversations: '/api/chat/conversations',
    conversation: (id: string) => `/api/chat/conversations/${id}`,
    messages: (id: string) => `/api/chat/conversations/${id}/messages`,
  },
  tasks: {
    list: '/api/tasks',
    task: (id: string) => `/api/tasks/${id}`,
    move: (id: string) => `/api/tasks/${id}/move`,
    columns: '/api/tasks/columns',
    column: (id: string) => `/api/tasks/columns/${id}`,
    assist: '/api/tasks/ai/assist',
  },
  notes: {
    list: '/api/notes',
    note: (id: string) => `/api/notes/${id}`,
    collections: '/api/notes/collections',
    collection: (id: string) => `/api/notes/collections/${id}`,
    assist: '/api/notes/ai/assist',
  },
  knowledge: {
    documents: '/api/knowledge/documents',
    document: (id: string) => `/api/knowledge/documents/${id}`,
  },
  settings: '/api/settings',
  integrations: '/api/integrations',
  integration: (id: string) => `/api/integrations/${id}`,
} as const;

/**
 * Appends the parameters in the order given, form-encoded (a space becomes "+"). Missing values
 * and empty texts are left out; numbers are always kept, zero included. No parameters, no "?".
 */
export function withQuery(path: string, params: Record<string, string | number | undefined | null>): string {
  const query = new URLSearchParams();
  for (const [name, value] of Object.entries(params)) {
    if (value === undefined || value === null || value === '') continue;
    query.append(name, String(value));
  }
  const text = query.toString();
  return text ? `${path}?${text}` : path;
}

// ---- Session -----------------------------------------------------------------------------------

export interface User {
  id: string;
  email: string;
  full_name: string;
  profile_picture_url: string | null;
  created_at: string;
  [extra: string]: unknown;
}

export interface LoginRequest {
  email: string;
  password: string;
}

export interface LoginResponse {
  access_token: string;
  user: User;
}

export interface RegisterRequest {
  email: string;
  password: string;
  full_name: string;
}

export interface RegisterResponse {
  access_token: string;
  id: string;
  email: string;
  full_name: string;
}

export interface UpdateProfileRequest {
  full_name: string;
}

// ---- Chat --------------------------------------------------------------------------------------

export interface StoredMessage {
  role: string;
  content: string;
  [extra: string]: unknown;
}

export interface Conversation {
  id: string;
  user_id: string;
  title: string;
  created_at: string;
  updated_at: string;
  /** Only in the answer for one conversation. */
  messages?: StoredMessage[];
}

export interface ChatMessageRequest {
  role: 'user';
  content: string;
}

/** Card names the assistant sends with a "ui" event. */
export type ResultCardName =
  | 'task_list'
  | 'note_list'
  | 'knowledge_results'
  | 'action_items'
  | 'subtask_list'
  | 'column_list'
  | 'collection_list';

/** A structured result attached to an assistant message, taken whole from a "ui" event. */
export interface ResultCard {
  component: string;
  data: unknown;
}

// ---- Stream events -----------------------------------------------------------------------------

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

export type StreamEventType = StreamEvent['type'];

// ---- Tasks -------------------------------------------------------------------------------------

export type TaskPriority = 'low' | 'medium' | 'high' | 'urgent';
export type TaskStatus = 'pending' | 'in_progress' | 'completed';

/** Most pressing first: sorting by this rank ascending. */
export const priorityRank: Record<TaskPriority, number> = { urgent: 0, high: 1, medium: 2, low: 3 };

export interface Column {
  id: string;
  name: string;
  position: number;
}

export interface Task {
  id: string;
  title: string;
  description?: string;
  column_id: string;
  priority: TaskPriority;
  status: TaskStatus;
  due_date?: string | null;
  position: number;
  category?: string;
}

/** The listing answer: the array is the `tasks` member. */
export interface TaskList {
  tasks: Task[];
  [extra: string]: unknown;
}

export interface TaskFilter {
  column_id?: string;
  status?: string;
  priority?: string;
  search?: string;
}

export interface CreateColumnRequest {
  name: string;
  position: number;
}

export type CreateTaskRequest = Omit<Task, 'id' | 'category' | 'due_date'> & { due_date?: string };

export interface UpdateTaskRequest {
  title?: string;
  description?: string;
  priority?: TaskPriority;
  due_date?: string;
}

export interface MoveTaskRequest {
  column_id: string;
  position: number;
}

export type TaskAssistAction = 'breakdown' | 'prioritize' | 'summarize' | 'chat';

export interface TaskAssistRequest {
  action: TaskAssistAction;
  task_id?: string;
  prompt?: string;
}

// ---- Notes -------------------------------------------------------------------------------------

export interface Collection {
  id: string;
  name: string;
  /** A glyph name of the icon font; absent or empty means "folder". */
  icon?: string;
}

export interface Note {
  id: string;
  title: string;
  content: string;
  collection_id?: string | null;
  is_pinned: boolean;
  created_at: string;
  /** Sent inside assistant result cards only. */
  collection_name?: string;
  [extra: string]: unknown;
}

/** The notes listing comes as an array or wrapped in `items` or `notes`. */
export type NoteList = Note[] | { items: Note[] } | { notes: Note[] };

export interface NoteFilter {
  collection_id?: string;
  search?: string;
  skip?: number;
  limit?: number;
}

export interface CreateCollectionRequest {
  name: string;
  icon: string;
}

export interface CreateNoteRequest {
  title: string;
  content: string;
  collection_id?: string;
  is_pinned: boolean;
}

export interface UpdateNoteRequest {
  title: string;
  content: string;
  collection_id?: string;
}

export type NoteAssistAction = 'summarize' | 'extract_actions' | 'rewrite' | 'custom';

export interface NoteAssistRequest {
  action: NoteAssistAction;
  content: string;
  selected_text?: string;
  custom_prompt?: string;
}

// ---- Knowledge ---------------------------------------------------------------------------------

export type DocumentType = 'markdown' | 'text' | 'code' | 'pdf' | 'url';

export interface Document {
  id: string;
  title: string;
  content: string;
  /** Lower case; other values than the known five may arrive. */
  type: string;
  category?: string;
  author?: string;
  tags?: string[] | null;
  views?: number;
  created_at: string;
  updated_at: string;
}

export interface DocumentQuery {
  search?: string;
  doc_type?: string;
  skip?: number;
  limit?: number;
}

export interface CreateDocumentRequest {
  title: string;
  content: string;
  type: string;
  category?: string;
  author?: string;
  tags?: string[];
  file_size?: string;
}

// ---- Settings and integrations -----------------------------------------------------------------

export interface Settings {
  notifications: boolean;
  auto_save: boolean;
  theme: string;
  language: string;
  ai_model: string;
  ai_temperature: number;
}

export type IntegrationName = 'google_workspace' | 'slack' | 'outlook' | 'notion' | 'github';

export interface Integration {
  id: string;
  /** One of the five known tools as a rule, but any text may arrive. */
  integration_name: string;
  is_connected: boolean;
  api_key?: string;
}

export interface CreateIntegrationRequest {
  integration_name: string;
  api_key: string;
  is_connected: boolean;
}
