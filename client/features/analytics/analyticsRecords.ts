// What the analytics screen reads from the service, and the figures it draws from them.

export const analyticsPaths = {
  summary: '/api/tasks/summary',
  notes: '/api/notes',
  collections: '/api/notes/collections',
} as const;

/** The members of the service's task record that the figures read. */
export interface AnalyticsTask {
  id: string;
  title: string;
  description?: string | null;
  column_id: string;
  /** "low", "medium", "high" or "urgent" as a rule; others count in no priority. */
  priority: string;
  /** "pending", "in_progress" or "completed" as a rule; others count in no status. */
  status: string;
}

/** A board column with the number of tasks in it. */
export interface SummaryColumn {
  id: string;
  name: string;
  count: number;
}

/** The service's counts of the user's tasks, and the first few tasks in board order. */
export interface TaskSummary {
  total: number;
  by_status: Record<string, number>;
  by_priority: Record<string, number>;
  /** In board order. */
  columns: SummaryColumn[];
  /** The first tasks in board order. */
  recent: AnalyticsTask[];
}

export interface TaskStats {
  total: number;
  completed: number;
  inProgress: number;
  pending: number;
  highPriority: number;
  mediumPriority: number;
  lowPriority: number;
}

export interface ColumnStat {
  name: string;
  count: number;
  color: string;
}

/** Everything the screen shows, counted at one moment. */
export interface AnalyticsFigures {
  stats: TaskStats;
  columns: ColumnStat[];
  notes: number;
  collections: number;
  /** The first five tasks as the service listed them. */
  recent: AnalyticsTask[];
  /** Whole percent of tasks completed. */
  rate: number;
}
