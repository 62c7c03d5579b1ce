// The library's list and the requests that change it; every change ends by loading the list again,
// and so does every change of its documents made elsewhere.
import { startTransition, useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { isHeld, useChangeReload } from '../../core/changes';
import { StaleWriteError } from '../../core/staleWrite';
import { nextPaint } from '../../ui/afterNextPaint';
import { offerUndo } from '../../ui/undoOffer';
import {
  createRequest,
  libraryOverview,
  toDocumentItem,
  toDocumentItems,
  updateRequest,
  type LibraryOverview,
} from './documentItems';
import type { Document, DocumentForm, DocumentItem, ReadDocumentItem } from './knowledgeRecords';
import { knowledgeService } from './knowledgeService';
import { libraryRequest, loadLibrary, type LibraryListing } from './libraryRequest';

export interface KnowledgeLibrary {
  items: DocumentItem[];
  /** The documents of the latest load have arrived; before, `items` is empty and only the overview is known. */
  listed: boolean;
  /** The tiles' figures and the filters' counts, over every document. */
  overview: LibraryOverview;
  /** True at the start, during every load and during every add, edit or delete. */
  loading: boolean;
  add(form: DocumentForm): Promise<boolean>;
  /** Saves an edit that started from `revision`; a document changed since is not overwritten. */
  update(id: string, form: DocumentForm, revision: number): Promise<DocumentSave>;
  remove(id: string): Promise<boolean>;
  /** Counts one view on the service; the list then shows the new count. Null when it failed. */
  view(id: string): Promise<ReadDocumentItem | null>;
  /** Loads the list again behind the grid shown, after documents were made outside these requests. */
  reload(): void;
}

export type DocumentSave =
  | { outcome: 'saved'; item: ReadDocumentItem }
  /** Changed elsewhere since the edit began: `current` is the document as stored now. */
  | { outcome: 'stale'; current: ReadDocumentItem; message: string }
  | { outcome: 'failed' };

const isDocument = (value: unknown): value is Document =>
  typeof value === 'object' && value !== null && typeof (value as Document).content === 'string';

/** Up to this many documents, the tiles and the cards are drawn together. */
const DRAWN_IN_ONE_GO = 60;

/** The first listing, when it came in before the screen's first draw and is large enough to be drawn in stages. */
function arrivedInStages(): LibraryListing | undefined {
  const listing = libraryRequest.arrived()?.value;
  return listing && listing.summary.figures.total > DRAWN_IN_ONE_GO ? listing : undefined;
}

export function useKnowledgeLibrary(): KnowledgeLibrary {
  // A large library whose figures came in before the screen's first draw shows them at once.
  const [arrived] = useState(arrivedInStages);
  const [items, setItems] = useState<DocumentItem[]>([]);
  const [listed, setListed] = useState(false);
  const [summary, setSummary] = useState<LibraryOverview | null>(arrived?.summary ?? null);
  const [loading, setLoading] = useState(arrived === undefined);
  // The listing's own summary stands in until its documents arrive; from then on the figures follow
  // the list, so that a view counted shows in them too.
  const overview = useMemo(() => (listed || !summary ? libraryOverview(items) : summary), [listed, summary, items]);

  // The listing leaves the texts out: a library of thousands would otherwise arrive as megabytes.
  // Each text comes with its document when the detail opens.
  const firstLoad = useRef(true);
  const gridShown = useRef(false);
  // Only the newest load may draw: an older one answering late would bring back a list already replaced.
  const latestLoad = useRef(0);
  const itemsNow = useRef(items);
  useEffect(() => {
    itemsNow.current = items;
  }, [items]);
  const show = useCallback((loaded: DocumentItem[]) => {
    setItems(loaded);
    setListed(true);
    gridShown.current = true;
  }, []);
  // The grid of a large library follows its painted figures, in slices between which the page
  // stays responsive.
  const showGridAfterPaint = useCallback(
    async (records: LibraryListing['records']) => {
      const loaded = await nextPaint().then(records);
      startTransition(() => show(loaded));
    },
    [show],
  );
  // Loading is already true when the screen opens; every later load turns it on first.
  const fetchList = useCallback(() => {
    const listing = firstLoad.current ? libraryRequest.take() : loadLibrary();
    firstLoad.current = false;
    const ticket = ++latestLoad.current;
    return listing
      .then(async ({ summary: loadedSummary, records }) => {
        if (ticket !== latestLoad.current) return;
        setSummary(loadedSummary);
        // A small library is drawn whole in one go: drawing it in two frames would only cost one more.
        if (loadedSummary.figures.total <= DRAWN_IN_ONE_GO) {
          const loaded = await records();
          if (ticket !== latestLoad.current) return;
          show(loaded);
          setLoading(false);
          return;
        }
        // A reload (after a change here or elsewhere) keeps the grid it has until the new one is ready.
        if (gridShown.current) {
          const loaded = await records();
          if (ticket !== latestLoad.current) return;
          startTransition(() => {
            show(loaded);
            setLoading(false);
          });
          return;
        }
        // The tiles and filters of a large one are drawn at once; its grid follows.
        setItems([]);
        setListed(false);
        setLoading(false);
        await showGridAfterPaint(records);
      })
      .catch((error: unknown) => {
        console.error('Failed to load documents:', error);
        if (ticket !== latestLoad.current) return;
        // What was listed before stays; a library that never loaded shows none.
        setListed(true);
        setLoading(false);
      });
  }, [show, showGridAfterPaint]);

  // Changes made elsewhere load the list again without placeholders: the grid stays until the new one is in.
  useChangeReload(['document'], () => void fetchList(), {
    holds: (change) => isHeld(change, itemsNow.current.find((item) => item.id === change.id)?.revision),
  });

  useEffect(() => {
    if (!arrived) return void fetchList();
    firstLoad.current = false;
    libraryRequest.forget();
    void showGridAfterPaint(arrived.records);
  }, [arrived, fetchList, showGridAfterPaint]);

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
    async (id: string, form: DocumentForm, revision: number) => {
      let saved: DocumentSave = { outcome: 'failed' };
      const work = async () => {
        try {
          const answer = await knowledgeService.updateDocument(id, updateRequest(form), revision);
          saved = { outcome: 'saved', item: toDocumentItem(answer, new Date()) };
        } catch (error) {
          if (!(error instanceof StaleWriteError)) throw error;
          const stored = isDocument(error.current) ? error.current : await knowledgeService.getDocument(id);
          saved = { outcome: 'stale', current: toDocumentItem(stored, new Date()), message: error.message };
        }
      };
      await change(work, 'Failed to update document');
      return saved;
    },
    [change],
  );
  const remove = useCallback(
    (id: string) => {
      const title = itemsNow.current.find((item) => item.id === id)?.title ?? '';
      const work = async () => {
        await knowledgeService.deleteDocument(id);
        // Offered before the list is read again: the toast comes right after the delete.
        offerUndo({ kind: 'document', id, title });
      };
      return change(work, 'Failed to delete document');
    },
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

  const reload = useCallback(() => void fetchList(), [fetchList]);

  return { items, listed, overview, loading, add, update, remove, view, reload };
}
