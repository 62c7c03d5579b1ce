// The client's gateway to the service's knowledge documents.
import { apiClient } from '../../core/apiClient';
import { uploadFile } from '../../core/fileTransfer';
import { withQuery } from '../../core/withQuery';
import {
  knowledgePaths,
  type CreateDocumentRequest,
  type Document,
  type DocumentQuery,
  type UpdateDocumentRequest,
} from './knowledgeRecords';

/** The listing path: `search` and `doc_type` when not empty, `skip` and `limit` whenever given. */
export function documentListPath(query: DocumentQuery = {}): string {
  const { search, doc_type, skip, limit } = query;
  return withQuery(knowledgePaths.documents, { search, doc_type, skip, limit });
}

export const knowledgeService = {
  getDocuments: (query?: DocumentQuery) => apiClient.get<unknown>(documentListPath(query)),
  /** Counts one view on the service and answers the document with the new count. */
  getDocument: (id: string) => apiClient.get<Document>(knowledgePaths.document(id)),
  createDocument: (body: CreateDocumentRequest) => apiClient.post<unknown>(knowledgePaths.documents, body),
  /** With the revision the edit started from, a document changed elsewhere since is refused (`StaleWriteError`). */
  updateDocument: (id: string, body: UpdateDocumentRequest, revision?: number) =>
    apiClient.put<Document>(knowledgePaths.document(id), body, { ifMatch: revision }),
  deleteDocument: (id: string) => apiClient.delete(knowledgePaths.document(id)),
  /** Makes a document of the file; `onSent` hears the share of it sent so far. */
  uploadDocument: (file: File, onSent: (fraction: number) => void) => {
    const form = new FormData();
    form.append('file', file, file.name);
    return uploadFile<Document>(knowledgePaths.upload, form, { onSent });
  },
};
