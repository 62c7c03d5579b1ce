// Which tasks the assistant panel lists as most pressing, and which one a breakdown is for.
import { priorityRank, type BoardTask, type TaskPriority } from './taskRecords';

const rankOf = (task: BoardTask) => priorityRank[task.priority as TaskPriority] ?? Number.MAX_SAFE_INTEGER;

/**
 * The three most pressing, in board order within a rank: what a stable sort by rank would put
 * first, found in one pass, since a board may hold thousands of tasks.
 */
export function topThree(tasks: BoardTask[]): BoardTask[] {
  const best: BoardTask[] = [];
  for (const task of tasks) {
    const rank = rankOf(task);
    if (best.length === 3 && rank >= rankOf(best[2])) continue;
    let at = best.length;
    while (at > 0 && rankOf(best[at - 1]) > rank) at -= 1;
    best.splice(at, 0, task);
    if (best.length > 3) best.pop();
  }
  return best;
}

/** The open task; else the first task of priority exactly "high"; else the first task. */
export function breakdownTarget(tasks: BoardTask[], selected: BoardTask | null): BoardTask | undefined {
  return selected ?? tasks.find((task) => task.priority === 'high') ?? tasks[0];
}
