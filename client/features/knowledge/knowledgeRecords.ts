// The knowledge document record, its endpoints, its view record and the new-document form.

export const knowledgePaths = {
  documents: '/api/knowledge/documents',
  document: (id: string) => `/api/knowledge/documents/${id}`,
} as const;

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
  content: string;
  /** "Today", "3 days ago", "1 weeks ago" or a date. */
  lastModified: string;
  views: number;
}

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
