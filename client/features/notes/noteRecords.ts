// The note and collection records and their endpoints, for the notes service to grow from.

export const notePaths = {
  list: '/api/notes',
  note: (id: string) => `/api/notes/${id}`,
  collections: '/api/notes/collections',
  collection: (id: string) => `/api/notes/collections/${id}`,
  assist: '/api/notes/ai/assist',
  versions: (id: string) => `/api/notes/${id}/versions`,
  version: (id: string, versionId: string) => `/api/notes/${id}/versions/${versionId}`,
  restoreVersion: (id: string, versionId: string) => `/api/notes/${id}/versions/${versionId}/restore`,
} as const;

export interface Collection {
  id: string;
  name: string;
  /** A glyph name of the icon font; absent or empty means "folder". */
  icon?: string;
  revision?: number;
}

export interface Note {
  id: string;
  title: string;
  content: string;
  collection_id?: string | null;
  is_pinned: boolean;
  created_at: string;
  /** Rises by one with every change of the note on the service. */
  revision?: number;
  /** Sent inside assistant result cards only. */
  collection_name?: string;
  [extra: string]: unknown;
}

/** An earlier state of a note the service kept, as its history lists it. */
export interface NoteVersionEntry {
  id: string;
  created_at: string;
  /** The note's title then. */
  title: string;
  /** In characters. */
  content_length: number;
}

export interface NoteVersion extends NoteVersionEntry {
  content: string;
}

/** The notes listing comes as an array or wrapped in `items` or `notes`. */
export type NoteList = Note[] | { items: Note[] } | { notes: Note[] };

export interface NoteFilter {
  collection_id?: string;
  search?: string;
  skip?: number;
  limit?: number;
}

export interface CreateCollectionRequest {
  name: string;
  icon: string;
}

export interface CreateNoteRequest {
  title: string;
  content: string;
  collection_id?: string;
  is_pinned: boolean;
}

export interface UpdateNoteRequest {
  title: string;
  content: string;
  collection_id?: string;
}

export type NoteAssistAction = 'summarize' | 'extract_actions' | 'rewrite' | 'custom';

export interface NoteAssistRequest {
  action: NoteAssistAction;
  content: string;
  selected_text?: string;
  custom_prompt?: string;
}

/** A collection as the library's side list shows it. */
export interface CollectionItem {
  id: string;
  name: string;
  icon: string;
  count: number;
  revision?: number;
}

/** A note as the library lists it and the editor changes it; `collection` is "all" for none. */
export interface NoteItem {
  id: string;
  title: string;
  content: string;
  type: string;
  date: string;
  collection: string;
  status: string;
  /** The service's revision of the note this item was read from; absent when it is not known. */
  revision?: number;
}

/** Stands for no particular collection; never sent to the service. */
export const ALL = 'all';
