// An edit in the document form, with the revision of the document it started from, and what the
// form says when that document was changed elsewhere before the edit was saved.
import { formOf } from './documentItems';
import type { DocumentForm, ReadDocumentItem } from './knowledgeRecords';

export const STALE_DOCUMENT_NOTICE =
  'This document was changed on another device. Your changes are kept; review and save again.';

export type DocumentEdit = { id: string; form: DocumentForm; revision: number; notice?: string };

export const editOf = (item: ReadDocumentItem): DocumentEdit => ({
  id: item.id,
  form: formOf(item),
  revision: item.revision,
});
