// The library's list and the requests that change it; every change ends by loading the list again.
import { useCallback, useEffect, useState } from 'react';
import { createRequest, toDocumentItems, updateRequest } from './documentItems';
import type { DocumentForm, DocumentItem } from './knowledgeRecords';
import { knowledgeService } from './knowledgeService';

export interface KnowledgeLibrary {
  items: DocumentItem[];
  /** True at the start, during every load and during every add, edit or delete. */
  loading: boolean;
  add(form: DocumentForm): Promise<boolean>;
  update(id: string, form: DocumentForm): Promise<boolean>;
  remove(id: string): Promise<boolean>;
  /** Counts one view on the service; the list then shows the new count. Null when it failed. */
  view(id: string): Promise<DocumentItem | null>;
}

export function useKnowledgeLibrary(): KnowledgeLibrary {
  const [items, setItems] = useState<DocumentItem[]>([]);
  const [loading, setLoading] = useState(true);

  // Loading is already true when the screen opens; every later load turns it on first.
  const fetchList = useCallback(
    () =>
      knowledgeService
        .getDocuments()
        .then((answer) => setItems(toDocumentItems(answer, new Date())))
        .catch((error: unknown) => console.error('Failed to load documents:', error))
        .finally(() => setLoading(false)),
    [],
  );

  useEffect(() => {
    void fetchList();
  }, [fetchList]);

  /** Runs a change with the placeholders up; on success the list is loaded again. */
  const change = useCallback(
    async (work: () => Promise<unknown>, failure: string): Promise<boolean> => {
      setLoading(true);
      try {
        await work();
      } catch (error) {
        console.error(`${failure}:`, error);
        window.alert(failure);
        setLoading(false);
        return false;
      }
      await fetchList();
      return true;
    },
    [fetchList],
  );

  const add = useCallback(
    (form: DocumentForm) =>
      change(() => knowledgeService.createDocument(createRequest(form)), 'Failed to create document'),
    [change],
  );
  const update = useCallback(
    (id: string, form: DocumentForm) =>
      change(() => knowledgeService.updateDocument(id, updateRequest(form)), 'Failed to update document'),
    [change],
  );
  const remove = useCallback(
    (id: string) => change(() => knowledgeService.deleteDocument(id), 'Failed to delete document'),
    [change],
  );

  const view = useCallback(async (id: string) => {
    try {
      const [seen] = toDocumentItems([await knowledgeService.getDocument(id)], new Date());
      setItems((current) => current.map((item) => (item.id === id ? seen : item)));
      return seen;
    } catch (error) {
      console.error('Failed to load document:', error);
      return null;
    }
  }, []);

  return { items, loading, add, update, remove, view };
}
