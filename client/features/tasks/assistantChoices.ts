// Which tasks the assistant panel lists as most pressing, and which one a breakdown is for.
import { priorityRank, type BoardTask, type TaskPriority } from './taskRecords';

const rankOf = (task: BoardTask) => priorityRank[task.priority as TaskPriority] ?? Number.MAX_SAFE_INTEGER;

/** The three most pressing, in board order within a rank (the sort is stable). */
export function topThree(tasks: BoardTask[]): BoardTask[] {
  return [...tasks].sort((a, b) => rankOf(a) - rankOf(b)).slice(0, 3);
}

/** The open task; else the first task of priority exactly "high"; else the first task. */
export function breakdownTarget(tasks: BoardTask[], selected: BoardTask | null): BoardTask | undefined {
  return selected ?? tasks.find((task) => task.priority === 'high') ?? tasks[0];
}
