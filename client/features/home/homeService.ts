// The dashboard's two reads: all of the user's tasks, and how many notes they have.
import { apiClient } from '../../core/apiClient';
import { homePaths, type HomeTask } from './homeRecords';

/** The notes listing comes bare or wrapped in `items` or `notes`; anything else holds none. */
function listedNotes(answer: unknown): unknown[] {
  if (Array.isArray(answer)) return answer;
  const wrapped = (answer ?? {}) as { items?: unknown; notes?: unknown };
  return [wrapped.items, wrapped.notes].find(Array.isArray) ?? [];
}

export const homeService = {
  async getTasks(): Promise<HomeTask[]> {
    const answer = await apiClient.get<{ tasks?: unknown }>(homePaths.tasks);
    if (!Array.isArray(answer?.tasks)) throw new Error('The task list has no tasks');
    return answer.tasks as HomeTask[];
  },
  countNotes: async (): Promise<number> => listedNotes(await apiClient.get<unknown>(homePaths.notes)).length,
};
