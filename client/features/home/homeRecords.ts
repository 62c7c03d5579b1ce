// The records the home dashboard reads, where it reads them, and what its recommendation card shows.

export const homePaths = {
  tasks: '/api/tasks',
  notes: '/api/notes',
  /** Every recommendation is the first message of a new conversation. */
  recommendation: '/api/chat/conversations',
} as const;

/** The members of the service's task record that the dashboard reads. */
export interface HomeTask {
  id: string;
  title: string;
  description?: string | null;
  /** "low", "medium", "high" or "urgent" as a rule; shown as sent. */
  priority: string;
  /** "pending", "in_progress" or "completed". */
  status: string;
  due_date?: string | null;
  revision: number;
}

export interface Recommendation {
  title: string;
  description: string;
}

export const isHighPriority = (task: HomeTask): boolean => task.priority === 'high' || task.priority === 'urgent';
