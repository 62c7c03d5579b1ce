// The dashboard's two reads: all of the user's tasks, and how many notes they have.
import { apiClient } from '../../core/apiClient';
import { listedRecords } from '../../core/listedRecords';
import { homePaths, type HomeTask } from './homeRecords';

export const homeService = {
  async getTasks(): Promise<HomeTask[]> {
    const answer = await apiClient.get<{ tasks?: unknown }>(homePaths.tasks);
    if (!Array.isArray(answer?.tasks)) throw new Error('The task list has no tasks');
    return answer.tasks as HomeTask[];
  },
  countNotes: async (): Promise<number> => listedRecords(await apiClient.get<unknown>(homePaths.notes)).length,
};
