// The four reads of the analytics screen: tasks, columns, and how many notes and collections there are.
import { apiClient } from '../../core/apiClient';
import { listedRecords } from '../../core/listedRecords';
import { analyticsPaths, type AnalyticsColumn, type AnalyticsTask } from './analyticsRecords';

export const analyticsService = {
  async getTasks(): Promise<AnalyticsTask[]> {
    const answer = await apiClient.get<{ tasks?: unknown }>(analyticsPaths.tasks);
    if (!Array.isArray(answer?.tasks)) throw new Error('The task list has no tasks');
    return answer.tasks as AnalyticsTask[];
  },
  async getColumns(): Promise<AnalyticsColumn[]> {
    const answer = await apiClient.get<unknown>(analyticsPaths.columns);
    if (!Array.isArray(answer)) throw new Error('The column list is not a list');
    return answer as AnalyticsColumn[];
  },
  countNotes: async () => listedRecords(await apiClient.get<unknown>(analyticsPaths.notes)).length,
  countCollections: async () => listedRecords(await apiClient.get<unknown>(analyticsPaths.collections)).length,
};
