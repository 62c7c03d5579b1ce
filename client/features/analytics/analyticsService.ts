// The three reads of the analytics screen: the task summary, and how many notes and collections there are.
import { apiClient } from '../../core/apiClient';
import { listedRecords } from '../../core/listedRecords';
import { analyticsPaths, type TaskSummary } from './analyticsRecords';

const isCountTable = (value: unknown) => typeof value === 'object' && value !== null && !Array.isArray(value);

export const analyticsService = {
  async getSummary(): Promise<TaskSummary> {
    const answer = await apiClient.get<Partial<TaskSummary> | null>(analyticsPaths.summary);
    if (
      typeof answer?.total !== 'number' ||
      !isCountTable(answer.by_status) ||
      !isCountTable(answer.by_priority) ||
      !Array.isArray(answer.columns) ||
      !Array.isArray(answer.recent)
    )
      throw new Error('The task summary is incomplete');
    return answer as TaskSummary;
  },
  countNotes: async () => listedRecords(await apiClient.get<unknown>(analyticsPaths.notes)).length,
  countCollections: async () => listedRecords(await apiClient.get<unknown>(analyticsPaths.collections)).length,
};
