// The task and column records, their endpoints, the ranking of priorities and the board's view records.

export const taskPaths = {
  list: '/api/tasks',
  task: (id: string) => `/api/tasks/${id}`,
  move: (id: string) => `/api/tasks/${id}/move`,
  columns: '/api/tasks/columns',
  /** Creates the default columns when there are none, once however many windows ask at the same time. */
  defaultColumns: '/api/tasks/columns/defaults',
  column: (id: string) => `/api/tasks/columns/${id}`,
  assist: '/api/tasks/ai/assist',
} as const;

export type TaskPriority = 'low' | 'medium' | 'high' | 'urgent';
export type TaskStatus = 'pending' | 'in_progress' | 'completed';

/** Most pressing first: sorting by this rank ascending. */
export const priorityRank: Record<TaskPriority, number> = { urgent: 0, high: 1, medium: 2, low: 3 };

export interface Column {
  id: string;
  name: string;
  position: number;
  /** Starts at 1 and rises with every change of the record. */
  revision: number;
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
  category?: string | null;
  /** The exact percentage the detail editor saved; absent on tasks that never had one. */
  progress?: number | null;
  /** Starts at 1 and rises with every change of the record, moves included. */
  revision: number;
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

export type CreateTaskRequest = Omit<Task, 'id' | 'category' | 'due_date' | 'progress' | 'revision'> & {
  due_date?: string;
  category?: string;
};

export interface UpdateTaskRequest {
  title?: string;
  description?: string;
  priority?: string;
  category?: string;
  status?: TaskStatus;
  progress?: number;
  /** null clears a deadline the user emptied. */
  due_date?: string | null;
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

/** A column as the board keeps it. */
export interface BoardColumn {
  id: string;
  title: string;
  tasks: BoardTask[];
  revision: number;
}

/** The card record that the board, the card view and the detail view share. */
export interface BoardTask {
  id: string;
  title: string;
  description: string;
  /** Upper case; "GENERAL" when the task has none. */
  category: string;
  /** One of the four priorities as a rule, but shown as the service gave it. */
  priority: string;
  /** 0 to 100. */
  progress: number;
  deadline?: string;
  image?: string;
  assignee?: string;
  /** The task's revision the card shows: an edit started from the card names it when saved. */
  revision: number;
}
