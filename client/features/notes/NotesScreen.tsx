// The "/notes" route: the library of collections and notes, or the editor on one note.
import { useCallback, useEffect, useRef, useState, type ReactNode } from 'react';
import { useSearchParams } from 'react-router';
import { devLog } from './diagnostics';
import { EditorToast, type Toast } from './EditorToast';
import { LibraryPlaceholder } from './LibraryPlaceholder';
import { NoteEditor } from './NoteEditor';
import { filterNotes } from './noteItems';
import { NotesLibrary } from './NotesLibrary';
import { ALL } from './noteRecords';
import { useNotesLibrary } from './useNotesLibrary';

export function NotesScreen() {
  const library = useNotesLibrary();
  const [selectedCollection, setSelectedCollection] = useState(ALL);
  const [searchQuery, setSearchQuery] = useState('');
  const [showNewCollectionModal, setShowNewCollectionModal] = useState(false);
  const [newCollectionName, setNewCollectionName] = useState('');
  const [notice, setNotice] = useState<Toast | null>(null);
  const closeNotice = useCallback(() => setNotice(null), []);
  const [params] = useSearchParams();
  const askedFor = useRef(params.get('note'));
  const { load, selected, setSelected } = library;

  useEffect(() => {
    void load().then((items) => {
      const wanted = askedFor.current;
      askedFor.current = null;
      const found = wanted ? items?.find((n) => n.id === wanted) : undefined;
      if (found) setSelected(found);
    });
  }, [load, setSelected]);

  // The editor hands the note back once its last save has landed, so the reload shows what was typed.
  const backToLibrary = useCallback(async () => {
    setSelected(null);
    await load();
  }, [load, setSelected]);

  const noteGone = useCallback(() => {
    setNotice({ text: 'This note was deleted on another device', kind: 'info', at: Date.now() });
    void backToLibrary();
  }, [backToLibrary]);

  const shown = filterNotes(library.notes, searchQuery, selectedCollection);
  devLog('Selected Collection:', selectedCollection);
  devLog('All Notes:', library.notes);
  devLog('Filtered Notes:', shown);

  let view: ReactNode;
  if (selected) {
    view = (
      <NoteEditor
        key={selected.id}
        note={selected}
        onSaved={library.noteSaved}
        onBack={() => void backToLibrary()}
        onGone={noteGone}
        onDelete={async (item) => {
          if (await library.deleteNote(item)) await backToLibrary();
        }}
      />
    );
  } else if (library.loading) {
    view = <LibraryPlaceholder />;
  } else {
    view = (
      <NotesLibrary
        collections={library.collections}
        notes={shown}
        selectedCollection={selectedCollection}
        setSelectedCollection={setSelectedCollection}
        searchQuery={searchQuery}
        setSearchQuery={setSearchQuery}
        onCreateNote={async () => {
          const item = await library.createNote(selectedCollection);
          if (item) library.openNote(item);
        }}
        onOpenNote={library.openNote}
        showNewCollectionModal={showNewCollectionModal}
        setShowNewCollectionModal={setShowNewCollectionModal}
        newCollectionName={newCollectionName}
        setNewCollectionName={setNewCollectionName}
        handleCreateCollection={async () => {
          if (!newCollectionName.trim()) return;
          if (await library.createCollection(newCollectionName)) {
            setNewCollectionName('');
            setShowNewCollectionModal(false);
          }
        }}
        onRenameCollection={library.renameCollection}
        onDeleteCollection={async (id) => {
          if (await library.deleteCollection(id)) setSelectedCollection((current) => (current === id ? ALL : current));
        }}
      />
    );
  }

  return (
    <>
      {view}
      {notice && <EditorToast toast={notice} onClose={closeNotice} />}
    </>
  );
}
