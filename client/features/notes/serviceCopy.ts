// The service's copy of a note as the open document keeps it: what its text was started from, and
// the revision that a save names in If-Match.
import { ALL, type NoteItem } from './noteRecords';

export type ServiceCopy = {
  /** Null when the service's answer named none: saves then go without If-Match. */
  revision: number | null;
  title: string;
  content: string;
  /** The collection as the library's items name it ("all" for none). */
  collection: string;
};

export const copyOfItem = (item: NoteItem): ServiceCopy => ({
  revision: item.revision ?? null,
  title: item.title,
  content: item.content,
  collection: item.collection,
});

/** The copy in a note record from the service; null when the value is not one. */
export function copyOfRecord(value: unknown): ServiceCopy | null {
  if (value === null || typeof value !== 'object') return null;
  const { title, content, revision, collection_id } = value as Record<string, unknown>;
  if (typeof title !== 'string' || typeof content !== 'string') return null;
  return {
    revision: typeof revision === 'number' ? revision : null,
    title,
    content,
    collection: typeof collection_id === 'string' && collection_id ? collection_id : ALL,
  };
}

/** Whether `copy` is a later state of the note than `held`; a copy of no known revision never is. */
export function isNewer(copy: { revision: number | null }, held: { revision: number | null }): boolean {
  if (copy.revision === null) return false;
  return held.revision === null || copy.revision > held.revision;
}

/** Whether the text and title are the same in both: other fields do not make a note read differently. */
export const readsTheSame = (a: Pick<ServiceCopy, 'title' | 'content'>, b: Pick<ServiceCopy, 'title' | 'content'>) =>
  a.title === b.title && a.content === b.content;
