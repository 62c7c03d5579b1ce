// The client's access to the user's trash. A restore is told to the screens at once, as the change
// stream would tell it, so the record is back in this window even while the stream lags or is down.
import { apiClient } from '../apiClient';
import { publishChange } from '../changes/changeHub';
import { toTrashItems, trashPaths, type TrashItem, type TrashKind } from './trashRecords';

function revisionOf(record: unknown): number {
  const revision = (record as { revision?: unknown } | null)?.revision;
  return typeof revision === 'number' && Number.isInteger(revision) ? revision : 0;
}

export const trashService = {
  list: async (): Promise<TrashItem[]> => toTrashItems(await apiClient.get<unknown>(trashPaths.list)),
  /** Resolves with the record as the service now holds it again. */
  async restore(kind: TrashKind, id: string): Promise<unknown> {
    const record = await apiClient.post<unknown>(trashPaths.restore(kind, id), undefined);
    publishChange({ kind, id, op: 'created', revision: revisionOf(record) });
    return record;
  },
  deleteForever: (kind: TrashKind, id: string) => apiClient.delete(trashPaths.item(kind, id)),
  empty: () => apiClient.delete(trashPaths.list),
};
