// The client's gateway to the user's notes and collections on the service.
import { apiClient } from '../../core/apiClient';
import { ifMatchHeader } from '../../core/staleWrite';
import { withQuery } from '../../core/withQuery';
import {
  notePaths,
  type Collection,
  type CreateCollectionRequest,
  type CreateNoteRequest,
  type Note,
  type NoteFilter,
  type NoteVersion,
  type NoteVersionEntry,
  type UpdateNoteRequest,
} from './noteRecords';

/** The listing may come bare or wrapped; anything else counts as no notes. */
export function normaliseNotes(answer: unknown): Note[] {
  if (Array.isArray(answer)) return answer as Note[];
  if (answer === null || typeof answer !== 'object') return [];
  const record = answer as { items?: unknown; notes?: unknown };
  if (Array.isArray(record.items)) return record.items as Note[];
  if (Array.isArray(record.notes)) return record.notes as Note[];
  console.warn('Unexpected notes response format:', answer);
  return [];
}

/** What a browser lets a request carry past the end of its page (the keepalive budget). */
export const LEAVE_BODY_LIMIT = 64 * 1024;

/**
 * Sends a note's last save as the page goes away; a keepalive request outlives the page, where an
 * ordinary one is cut off. False when the body is over the keepalive budget and could not be sent so.
 */
function updateNoteOnLeave(id: string, body: UpdateNoteRequest, ifMatch?: number): boolean {
  const json = JSON.stringify(body);
  if (new TextEncoder().encode(json).length > LEAVE_BODY_LIMIT) return false;
  const headers = apiClient.getHeaders();
  if (ifMatch !== undefined) headers['If-Match'] = ifMatchHeader(ifMatch);
  const init: RequestInit = { method: 'PUT', headers, body: json, keepalive: true };
  // Nobody is left to hear how it went.
  fetch(apiClient.getBaseUrl() + notePaths.note(id), init).catch(() => undefined);
  return true;
}

export const notesService = {
  getCollections: () => apiClient.get<Collection[]>(notePaths.collections),
  createCollection: (body: CreateCollectionRequest) => apiClient.post<Collection>(notePaths.collections, body),
  updateCollection: (id: string, body: Partial<CreateCollectionRequest>) =>
    apiClient.put<Collection>(notePaths.collection(id), body),
  deleteCollection: (id: string) => apiClient.delete(notePaths.collection(id)),
  getNotes: async (query: NoteFilter = {}) => {
    const { collection_id, search, skip, limit } = query;
    const path = withQuery(notePaths.list, { collection_id, search, skip, limit });
    return normaliseNotes(await apiClient.get<unknown>(path));
  },
  /** The note as the service holds it now; null when it no longer exists there. */
  findNote: (id: string) => apiClient.find<Note>(notePaths.note(id)),
  createNote: (body: CreateNoteRequest) => apiClient.post<Note>(notePaths.list, body),
  /** With `ifMatch`, a note changed elsewhere since that revision throws `StaleWriteError`. */
  updateNote: (id: string, body: UpdateNoteRequest, ifMatch?: number) =>
    apiClient.put<unknown>(notePaths.note(id), body, { ifMatch }),
  updateNoteOnLeave,
  deleteNote: (id: string) => apiClient.delete(notePaths.note(id)),
  /** The earlier versions the service kept, newest first. */
  getVersions: (id: string) => apiClient.get<NoteVersionEntry[]>(notePaths.versions(id)),
  getVersion: (id: string, versionId: string) => apiClient.get<NoteVersion>(notePaths.version(id, versionId)),
  /** The service keeps the current text as a version first; with `ifMatch`, a note changed since throws `StaleWriteError`. */
  restoreVersion: (id: string, versionId: string, ifMatch?: number) =>
    apiClient.post<unknown>(notePaths.restoreVersion(id, versionId), undefined, { ifMatch }),
};
