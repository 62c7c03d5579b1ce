// The knowledge document record and its endpoints, for the knowledge service to grow from.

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
