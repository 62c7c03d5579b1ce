// The knowledge document record, its endpoints, its view record and the new-document form.

export const knowledgePaths = {
  documents: '/api/knowledge/documents',
  /** The same listing without the documents' texts. */
  summaries: '/api/knowledge/summaries',
  document: (id: string) => `/api/knowledge/documents/${id}`,
  /** One file per request, as the form field `file`; the service reads its text and answers the new document. */
  upload: '/api/knowledge/upload',
} as const;

/** The service takes no larger file, so a bigger one is refused before a byte is sent. */
export const MAX_UPLOAD_BYTES = 20 * 1024 * 1024;

export type DocumentType = 'markdown' | 'text' | 'code' | 'pdf' | 'url';

export interface Document {
  id: string;
  title: string;
  content: string;
  /** Lower case; other values than the known five may arrive. */
  type: string;
  category?: string;
  author?: string;
  tags?: string[] | null;
  views?: number;
  created_at: string;
  updated_at: string;
  /** Starts at 1 and rises with every change of the record. */
  revision: number;
}

/** A document as the service lists it for the library: without its text, whose length stands in. */
export interface DocumentSummary extends Omit<Document, 'content'> {
  /** The text's length as `content.length` counts it. */
  content_length: number;
}

export interface DocumentQuery {
  search?: string;
  doc_type?: string;
  skip?: number;
  limit?: number;
}

export interface CreateDocumentRequest {
  title: string;
  content: string;
  type: string;
  category?: string;
  author?: string;
  tags?: string[];
  file_size?: string;
}

export type UpdateDocumentRequest = Partial<Omit<CreateDocumentRequest, 'author'>>;

/** A document as the library shows it. */
export interface DocumentItem {
  id: string;
  title: string;
  /** The service's type with its first letter in upper case ("Markdown", "Pdf"). */
  type: string;
  /** "General" when the document has none. */
  category: string;
  /** Creation day, as "Mar 5, 2025"; "Unknown date" when the service's time cannot be read. */
  date: string;
  icon: string;
  author: string;
  size: string;
  tags: string[];
  /** Absent while only the library's listing is at hand: the text arrives with the document itself. */
  content?: string;
  /** "Today", "3 days ago", "1 weeks ago" or a date. */
  lastModified: string;
  views: number;
  /** The document's revision this record shows: an edit started from it names it when saved. */
  revision: number;
}

/** A document whose text has arrived: what sharing, downloading and editing need. */
export type ReadDocumentItem = DocumentItem & { content: string };

export const hasContent = (item: DocumentItem): item is ReadDocumentItem => typeof item.content === 'string';

/** The add and edit dialogs' fields; tags are one line, separated by commas. */
export interface DocumentForm {
  title: string;
  content: string;
  type: string;
  category: string;
  tags: string;
}

export const emptyDocumentForm: DocumentForm = { title: '', content: '', type: 'text', category: 'General', tags: '' };

export type CategoryId = 'all' | 'Product' | 'Engineering' | 'Design' | 'Operations';

/** The filters above the grid, in their order. */
export const categories: { id: CategoryId; name: string; icon: string }[] = [
  { id: 'all', name: 'All Documents', icon: 'folder_open' },
  { id: 'Product', name: 'Product', icon: 'inventory_2' },
  { id: 'Engineering', name: 'Engineering', icon: 'code' },
  { id: 'Design', name: 'Design', icon: 'palette' },
  { id: 'Operations', name: 'Operations', icon: 'settings' },
];
