// What the analytics screen reads from the service, and the figures it counts from them.

export const analyticsPaths = {
  tasks: '/api/tasks',
  columns: '/api/tasks/columns',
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

export interface AnalyticsColumn {
  id: string;
  name: string;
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
