// The "Quick Stats" figures, counted from the same task list the board shows.
import { isHighPriority, type HomeTask } from './homeRecords';

export interface HomeFigures {
  total: number;
  completed: number;
  pending: number;
  highPriority: number;
  /** Whole percent of tasks completed, halves rounded up; 0 without tasks. */
  rate: number;
}

/** In whole numbers throughout, so that 12.5 is never 12.4999… and rounds up. */
export function completionRate(completed: number, total: number): number {
  return total === 0 ? 0 : Math.floor((completed * 200 + total) / (total * 2));
}

export function homeFigures(tasks: HomeTask[]): HomeFigures {
  const count = (test: (task: HomeTask) => boolean) => tasks.filter(test).length;
  const completed = count((task) => task.status === 'completed');
  return {
    total: tasks.length,
    completed,
    pending: count((task) => task.status === 'pending'),
    highPriority: count(isHighPriority),
    rate: completionRate(completed, tasks.length),
  };
}
