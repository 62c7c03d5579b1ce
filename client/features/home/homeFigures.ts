// The "Quick Stats" figures, counted from the same task list the board shows.
import { wholePercent } from '../../ui/wholePercent';
import { isHighPriority, type HomeTask } from './homeRecords';

export interface HomeFigures {
  total: number;
  completed: number;
  pending: number;
  highPriority: number;
  /** Whole percent of tasks completed, halves rounded up; 0 without tasks. */
  rate: number;
}

export const completionRate = wholePercent;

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
