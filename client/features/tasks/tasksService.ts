// Every request of the task board and its assistant to the service's task and column resources.
import { apiClient } from '../../core/apiClient';
import { withQuery } from '../../core/withQuery';
import { listedTasks } from './boardMapping';
import {
  taskPaths,
  type Column,
  type CreateColumnRequest,
  type CreateTaskRequest,
  type MoveTaskRequest,
  type Task,
  type TaskFilter,
  type UpdateTaskRequest,
} from './taskRecords';

/** The listing path: the four filters in this order, each only when present and not empty. */
export function taskListPath(filter: TaskFilter = {}): string {
  const { column_id, status, priority, search } = filter;
  return withQuery(taskPaths.list, { column_id, status, priority, search });
}

export const tasksService = {
  getColumns: () => apiClient.get<Column[]>(taskPaths.columns),
  createColumn: (column: CreateColumnRequest) => apiClient.post<Column>(taskPaths.columns, column),
  /** The columns, with the defaults created first when there were none. */
  seedDefaultColumns: () => apiClient.post<Column[]>(taskPaths.defaultColumns, {}),
  updateColumn: (id: string, changes: Partial<CreateColumnRequest>) =>
    apiClient.put<Column>(taskPaths.column(id), changes),
  deleteColumn: (id: string) => apiClient.delete(taskPaths.column(id)),

  getTasks: async (filter?: TaskFilter): Promise<Task[]> =>
    listedTasks(await apiClient.get<unknown>(taskListPath(filter))),
  getTask: (id: string) => apiClient.get<Task>(taskPaths.task(id)),
  createTask: (task: CreateTaskRequest) => apiClient.post<Task>(taskPaths.list, task),
  /** With the revision the edit started from, a task changed elsewhere since is refused (`StaleWriteError`). */
  updateTask: (id: string, changes: UpdateTaskRequest, revision?: number) =>
    apiClient.put<Task>(taskPaths.task(id), changes, { ifMatch: revision }),
  moveTask: (id: string, move: MoveTaskRequest) => apiClient.patch<Task>(taskPaths.move(id), move),
  deleteTask: (id: string) => apiClient.delete(taskPaths.task(id)),
};
