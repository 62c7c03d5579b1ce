// Turns suggested subtasks into tasks of the board's first column, one request after the other.
import type { SubtaskSuggestion } from '../../ui/resultCards';
import type { BoardColumn, CreateTaskRequest } from './taskRecords';
import { tasksService } from './tasksService';

export function subtaskRequest(subtask: SubtaskSuggestion, column: BoardColumn): CreateTaskRequest {
  return {
    title: subtask.title,
    description: subtask.description ?? '',
    column_id: column.id,
    priority: subtask.priority,
    status: 'pending',
    position: 0,
  };
}

/** Stops at the first refusal; the tasks created before it stay created. */
export async function addAllSubtasks(subtasks: SubtaskSuggestion[], column: BoardColumn): Promise<void> {
  for (const subtask of subtasks) await tasksService.createTask(subtaskRequest(subtask, column));
}

export const successText = (count: number, column: BoardColumn) =>
  `Successfully added ${count} tasks to "${column.title}"!`;
