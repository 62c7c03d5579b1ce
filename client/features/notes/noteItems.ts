// Turns the service's notes and collections into the library's view records, and filters the shown list.
import { collectionIcon } from './collectionIcon';
import {
  ALL,
  type Collection,
  type CollectionItem,
  type Note,
  type NoteItem,
  type UpdateNoteRequest,
} from './noteRecords';

export const JUST_NOW = 'Just now';

/** The creation date in the user's short numeric form; an unreadable date gives no label. */
export function dateLabel(createdAt: unknown): string {
  if (typeof createdAt !== 'string') return '';
  const date = new Date(createdAt);
  return Number.isNaN(date.getTime()) ? '' : date.toLocaleDateString();
}

const collectionOf = (note: Pick<Note, 'collection_id'>): string => note.collection_id || ALL;

export function toCollectionItems(collections: Collection[], notes: Note[]): CollectionItem[] {
  return collections.map((c) => ({
    id: c.id,
    name: c.name,
    icon: collectionIcon(c.icon),
    count: notes.filter((n) => n.collection_id === c.id).length,
    revision: c.revision,
  }));
}

export function toNoteItem(note: Note): NoteItem {
  return {
    id: note.id,
    title: note.title,
    content: note.content,
    type: note.is_pinned ? 'Pinned' : 'Note',
    date: dateLabel(note.created_at),
    collection: collectionOf(note),
    status: 'published',
    revision: note.revision,
  };
}

/** A note created in this visit, before the next load recounts and redates it. */
export function createdNoteItem(note: Note): NoteItem {
  return {
    id: note.id,
    title: note.title,
    content: note.content,
    type: 'Draft',
    date: JUST_NOW,
    collection: collectionOf(note),
    status: 'draft',
    revision: note.revision,
  };
}

export function updateBody(item: NoteItem): UpdateNoteRequest {
  const body: UpdateNoteRequest = { title: item.title, content: item.content };
  if (item.collection !== ALL) body.collection_id = item.collection;
  return body;
}

/** Title contains the search text as typed (case aside), within the selected collection. */
export function filterNotes(notes: NoteItem[], search: string, selectedCollection: string): NoteItem[] {
  const needle = search.toLowerCase();
  return notes.filter(
    (n) =>
      n.title.toLowerCase().includes(needle) && (selectedCollection === ALL || n.collection === selectedCollection),
  );
}

/** The header and heading title: the selected collection's name, or "All Notes". */
export function libraryTitle(collections: CollectionItem[], selected: string): string {
  if (selected === ALL) return 'All Notes';
  return collections.find((c) => c.id === selected)?.name ?? 'All Notes';
}
