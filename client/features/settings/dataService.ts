// The client's access to taking the user's data out of the service and bringing data in.
import { downloadFile, uploadFile } from '../../core/fileTransfer';

export const dataPaths = { export: '/api/export', import: '/api/import' } as const;

export const IMPORTED_RECORDS = ['notes', 'collections', 'tasks', 'documents', 'conversations'] as const;
export type ImportedKind = (typeof IMPORTED_RECORDS)[number];

/** What an import brought in, and what it left out with the reason (a file's name, or a CSV line). */
export interface ImportSummary {
  imported: Record<ImportedKind, number>;
  skipped: { name: string; reason: string }[];
}

/** The summary as the service sent it, with anything missing or of the wrong kind read as nothing. */
function summaryOf(answer: unknown): ImportSummary {
  const record = (answer ?? {}) as { imported?: Record<string, unknown>; skipped?: unknown };
  const counts = record.imported ?? {};
  const imported = Object.fromEntries(
    IMPORTED_RECORDS.map((kind) => {
      const count = counts[kind];
      return [kind, typeof count === 'number' && Number.isFinite(count) ? count : 0];
    }),
  ) as Record<ImportedKind, number>;
  const skipped = Array.isArray(record.skipped)
    ? record.skipped.map((entry: { name?: unknown; reason?: unknown }) => ({
        name: String(entry?.name ?? ''),
        reason: String(entry?.reason ?? ''),
      }))
    : [];
  return { imported, skipped };
}

export const dataService = {
  /** The whole account as one zip; `onReceived` hears the bytes received so far. */
  exportAll: (onReceived: (bytes: number) => void) => downloadFile(dataPaths.export, onReceived),
  /** Sends the file as it is, as the request's whole body; `onSent` hears the share sent so far. */
  importFile: async (file: File, contentType: string, onSent: (fraction: number) => void) =>
    summaryOf(await uploadFile<unknown>(dataPaths.import, file, { contentType, onSent })),
};
