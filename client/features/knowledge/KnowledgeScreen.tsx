// The knowledge base at "/knowledge": summary tiles, search and category filters, the document grid,
// the detail dialog and the add and edit form.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { useSearchParams } from 'react-router';
import { Layer } from '../../ui/Layer';
import { useDrawnMark } from '../../ui/useDrawnMark';
import { DocumentDetailDialog } from './DocumentDetailDialog';
import { editOf, STALE_DOCUMENT_NOTICE, type DocumentEdit } from './documentEdit';
import { saveDocumentFile } from './documentFile';
import { DocumentFormDialog } from './DocumentFormDialog';
import { DocumentGrid } from './DocumentGrid';
import { DocumentGridPlaceholder } from './DocumentGridPlaceholder';
import { DropHint } from './DropHint';
import { filterDocuments, searchEntries } from './documentItems';
import { KnowledgeHeader } from './KnowledgeHeader';
import { KnowledgePlaceholder } from './KnowledgePlaceholder';
import {
  emptyDocumentForm,
  hasContent,
  type CategoryId,
  type DocumentForm,
  type DocumentItem,
} from './knowledgeRecords';
import { LibraryFiguresRow } from './LibraryFiguresRow';
import { SearchAndFilters } from './SearchAndFilters';
import { UploadList } from './UploadList';
import { useFileDrop } from './useFileDrop';
import { useKnowledgeLibrary, type KnowledgeLibrary } from './useKnowledgeLibrary';
import { useNotice } from './useNotice';
import { useUploads } from './useUploads';

export function KnowledgeScreen() {
  const library = useKnowledgeLibrary();
  const { items, listed, overview, loading } = library;
  const [shownSearch, setShownSearch] = useState('');
  const [category, setCategory] = useState<CategoryId>('all');
  const [scroller, setScroller] = useState<HTMLDivElement | null>(null);
  const details = useDetails(library);
  const [addOpen, setAddOpen] = useState(false);
  const [addForm, setAddForm] = useState<DocumentForm>(emptyDocumentForm);
  const [edit, setEdit] = useState<DocumentEdit | null>(null);
  const uploads = useUploads(library.reload);
  const drop = useFileDrop(uploads.add, !loading);
  useOpenFromAddress(loading, details.open);
  // The tiles and filters are drawn first, the grid's cards once the documents have all arrived.
  useDrawnMark('knowledge-drawn', loading, { last: false });
  useDrawnMark('knowledge-grid-drawn', loading || !listed);

  const entries = useMemo(() => searchEntries(items), [items]);
  const shown = useMemo(() => filterDocuments(entries, shownSearch, category), [entries, shownSearch, category]);

  async function add() {
    if (!(await library.add(addForm))) return;
    setAddOpen(false);
    setAddForm(emptyDocumentForm);
  }

  async function saveEdit() {
    if (!edit) return;
    const saved = await library.update(edit.id, edit.form, edit.revision);
    if (saved.outcome === 'failed') return;
    if (saved.outcome === 'saved') {
      details.show(saved.item);
      return setEdit(null);
    }
    // The form keeps what the user typed since, and a second save goes over the stored document.
    details.show(saved.current);
    setEdit((current) => current && { ...current, revision: saved.current.revision, notice: STALE_DOCUMENT_NOTICE });
  }

  async function remove(item: DocumentItem) {
    if (!window.confirm(`Delete "${item.title}"? It can be restored from the trash.`)) return;
    if (await library.remove(item.id)) details.close();
  }

  return (
    <div className="relative flex h-full min-h-0 w-full animate-fade-in flex-col bg-dark-bg" {...drop.handlers}>
      {loading ? (
        <KnowledgePlaceholder />
      ) : (
        <>
          <KnowledgeHeader onNew={() => setAddOpen(true)} onUpload={uploads.add} />
          <div ref={setScroller} className="min-h-0 flex-1 overflow-y-auto">
            <div className="mx-auto flex max-w-7xl flex-col gap-8 p-4 sm:p-6">
              <LibraryFiguresRow figures={overview.figures} />
              <SearchAndFilters
                search={shownSearch}
                onSearch={setShownSearch}
                category={category}
                onCategory={setCategory}
                counts={overview.counts}
              />
              {listed ? (
                <DocumentGrid items={shown} scroller={scroller} onOpen={details.openItem} />
              ) : (
                <DocumentGridPlaceholder />
              )}
            </div>
          </div>
        </>
      )}
      {drop.over && <DropHint />}
      <UploadList uploads={uploads.uploads} busy={uploads.busy} onDismiss={uploads.dismiss} />
      <Layer>
        {details.item && !edit && (
          <DocumentDetailDialog
            item={details.item}
            notice={details.notice}
            unreadable={details.unreadable}
            onClose={details.close}
            onShare={() => void details.share()}
            onDownload={() => void details.download()}
            onDelete={() => void remove(details.item!)}
            onEdit={() => hasContent(details.item!) && setEdit(editOf(details.item!))}
          />
        )}
        {edit && (
          <DocumentFormDialog
            heading="Edit Document"
            form={edit.form}
            notice={edit.notice}
            onChange={(form) => setEdit((current) => current && { ...current, form })}
            busy={loading}
            onSubmit={() => void saveEdit()}
            onCancel={() => setEdit(null)}
          />
        )}
        {addOpen && (
          <DocumentFormDialog
            heading="Add New Document"
            form={addForm}
            onChange={setAddForm}
            busy={loading}
            onSubmit={() => void add()}
            onCancel={() => setAddOpen(false)}
          />
        )}
      </Layer>
    </div>
  );
}

/** The listed entry, with the text of the opened document while the listing (which has none) stands in. */
function withText(listed: DocumentItem | undefined, opened: DocumentItem): DocumentItem {
  if (!listed) return opened;
  return hasContent(listed) ? listed : { ...listed, content: opened.content };
}

/**
 * The document shown in the detail dialog. Opening one counts a view on the service and brings its
 * text; the dialog follows the list, so a reload after an edit or a new count shows there too.
 */
function useDetails(library: KnowledgeLibrary) {
  const [opened, setOpened] = useState<DocumentItem | null>(null);
  // The document could not be read: its text cannot be shown, shared, saved or edited.
  const [unreadable, setUnreadable] = useState(false);
  const { notice, say } = useNotice();
  const item = opened
    ? withText(
        library.items.find((entry) => entry.id === opened.id),
        opened,
      )
    : null;
  const { view } = library;

  const show = useCallback((shown: DocumentItem) => {
    setUnreadable(false);
    setOpened(shown);
  }, []);

  const open = useCallback(
    async (id: string, shownAlready?: DocumentItem) => {
      if (shownAlready) show(shownAlready);
      const seen = await view(id);
      // A document from the address that is not in the list shows once the service has answered.
      if (seen) setOpened((current) => (current === null || current.id === id ? seen : current));
      else setUnreadable(true);
    },
    [view, show],
  );
  // Stable, so that typing in the search does not draw the grid's cards again.
  const openItem = useCallback((entry: DocumentItem) => void open(entry.id, entry), [open]);

  async function share() {
    if (!item || !hasContent(item)) return;
    try {
      await navigator.clipboard.writeText(`${item.title}\n\n${item.content}`);
      say('Copied to clipboard');
    } catch (error) {
      console.error('Failed to copy document:', error);
      say('Could not copy');
    }
  }

  async function download() {
    if (!item || !hasContent(item)) return;
    try {
      if (await saveDocumentFile(item)) say('Downloaded');
    } catch (error) {
      console.error('Failed to download document:', error);
      window.alert('Failed to download document');
    }
  }

  return { item, unreadable, notice, show, open, openItem, close: () => setOpened(null), share, download };
}

/** "/knowledge?doc={id}" opens that document once the list has first loaded. */
function useOpenFromAddress(loading: boolean, open: (id: string) => Promise<void>) {
  const [params] = useSearchParams();
  const wanted = params.get('doc');
  const done = useRef(false);
  const openLatest = useRef(open);
  useEffect(() => {
    openLatest.current = open;
  });
  useEffect(() => {
    if (done.current || loading || !wanted) return;
    done.current = true;
    void openLatest.current(wanted);
  }, [loading, wanted]);
}
