// The library view: side list (a drawer on narrow windows), header with search and "Quick Add",
// and the grid of note cards ending in the "Create New Document" tile.
import { useState } from 'react';
import { Icon } from '../../ui/Icon';
import { Layer } from '../../ui/Layer';
import { CollectionNav } from './CollectionNav';
import { devLog } from './diagnostics';
import { NewCollectionDialog } from './NewCollectionDialog';
import { CreateNoteTile, NoteCard } from './NoteCard';
import { libraryTitle } from './noteItems';
import type { CollectionItem, NoteItem } from './noteRecords';

export type NotesLibraryProps = {
  collections: CollectionItem[];
  notes: NoteItem[];
  selectedCollection: string;
  setSelectedCollection: (id: string) => void;
  searchQuery: string;
  setSearchQuery: (text: string) => void;
  onCreateNote: () => void;
  onOpenNote: (note: NoteItem) => void;
  showNewCollectionModal: boolean;
  setShowNewCollectionModal: (open: boolean) => void;
  newCollectionName: string;
  setNewCollectionName: (name: string) => void;
  handleCreateCollection: () => void;
  onRenameCollection: (id: string, name: string) => void;
  onDeleteCollection: (id: string) => void;
};

export function NotesLibrary(props: NotesLibraryProps) {
  const { collections, notes, selectedCollection, searchQuery, setSearchQuery } = props;
  const [drawerOpen, setDrawerOpen] = useState(false);
  const [searchMode, setSearchMode] = useState(false);
  const title = libraryTitle(collections, selectedCollection);
  devLog('NotesLibrary - Received notes:', notes);
  devLog('NotesLibrary - Received collections:', collections);
  devLog('NotesLibrary - Selected collection:', selectedCollection);

  const nav = (afterChoice: () => void, brandAction?: React.ReactNode) => (
    <CollectionNav
      collections={collections}
      selectedCollection={selectedCollection}
      onSelect={(id) => {
        props.setSelectedCollection(id);
        afterChoice();
      }}
      onNewCollection={() => {
        props.setShowNewCollectionModal(true);
        afterChoice();
      }}
      onRename={props.onRenameCollection}
      onDelete={props.onDeleteCollection}
      brandAction={brandAction}
    />
  );

  return (
    <div className="flex h-full w-full animate-fade-in bg-dark-bg">
      <aside className="hidden w-72 shrink-0 border-r border-white/5 bg-panel md:block">{nav(() => undefined)}</aside>

      {drawerOpen && (
        <Layer>
          <div className="fixed inset-0 z-60 md:hidden">
            <div
              data-testid="drawer-backdrop"
              className="absolute inset-0 bg-black/60"
              onClick={() => setDrawerOpen(false)}
            />
            <aside aria-label="Collections" className="relative h-full w-72 animate-slide-in-left bg-panel">
              {nav(
                () => setDrawerOpen(false),
                <button
                  type="button"
                  aria-label="Close menu"
                  className="text-subtle hover:text-white"
                  onClick={() => setDrawerOpen(false)}
                >
                  <Icon name="close" />
                </button>,
              )}
            </aside>
          </div>
        </Layer>
      )}

      <section className="relative flex min-w-0 flex-1 flex-col">
        <div className="pointer-events-none absolute inset-0 bg-radial-[at_100%_0%] from-ember to-night opacity-40" />
        <header className="relative flex h-16 shrink-0 items-center gap-3 border-b border-white/5 px-4 md:h-20 md:px-8">
          {searchMode ? (
            <>
              <button
                type="button"
                aria-label="Close search"
                className="text-subtle hover:text-white"
                onClick={() => {
                  setSearchMode(false);
                  setSearchQuery('');
                }}
              >
                <Icon name="arrow_back" />
              </button>
              <input
                autoFocus
                type="search"
                aria-label="Search notes"
                placeholder="Search notes..."
                value={searchQuery}
                onChange={(e) => setSearchQuery(e.target.value)}
                className="w-full rounded-lg border border-white/10 bg-white/5 px-3 py-2 text-sm text-white outline-none focus:border-primary"
              />
            </>
          ) : (
            <>
              <button
                type="button"
                aria-label="Open menu"
                className="text-subtle hover:text-white md:hidden"
                onClick={() => setDrawerOpen(true)}
              >
                <Icon name="menu" />
              </button>
              <h1 className="min-w-0 flex-1 truncate font-display text-lg font-semibold text-white">{title}</h1>
              <button
                type="button"
                aria-label="Search"
                className="text-subtle hover:text-white sm:hidden"
                onClick={() => setSearchMode(true)}
              >
                <Icon name="search" />
              </button>
              <label className="group hidden w-48 items-center gap-2 rounded-lg border border-white/10 bg-white/5 px-3 py-2 focus-within:border-primary sm:flex md:w-64">
                <Icon name="search" size={18} className="text-subtle group-focus-within:text-primary" />
                <input
                  type="search"
                  aria-label="Search notes"
                  placeholder="Search notes..."
                  value={searchQuery}
                  onChange={(e) => setSearchQuery(e.target.value)}
                  className="w-full bg-transparent text-sm text-white outline-none"
                />
              </label>
              <button
                type="button"
                aria-label="Quick Add"
                onClick={props.onCreateNote}
                className="flex shrink-0 items-center gap-1 whitespace-nowrap rounded-lg bg-linear-to-r from-primary to-light-gold px-3 py-2 font-bold text-black shadow-[0_0_15px_rgb(202_149_43/0.3)] transition hover:shadow-[0_0_25px_rgb(202_149_43/0.5)]"
              >
                <Icon name="add" size={20} />
                <span className="hidden sm:inline">Quick Add</span>
              </button>
            </>
          )}
        </header>

        <div className="relative flex-1 overflow-y-auto">
          <div className="mx-auto max-w-7xl p-4 md:p-8">
            <h2 className="font-display text-3xl font-bold text-white md:text-4xl">{title}</h2>
            <p className="mt-1 mb-6 text-sm text-mist">
              {notes.length} {notes.length === 1 ? 'document' : 'documents'}
            </p>
            <div className="grid grid-cols-1 gap-6 md:grid-cols-2 lg:grid-cols-3">
              {notes.length === 0 && (
                <div className="col-span-full flex flex-col items-center py-10 text-center">
                  <Icon name="description" size={64} className="text-white/10" />
                  <p className="mt-3 text-white">No notes found</p>
                  <p className="text-sm text-soft">Create your first note to get started</p>
                </div>
              )}
              {notes.map((note) => (
                <NoteCard key={note.id} note={note} onOpen={() => props.onOpenNote(note)} />
              ))}
              <CreateNoteTile onCreate={props.onCreateNote} />
            </div>
          </div>
        </div>
      </section>

      {props.showNewCollectionModal && (
        <NewCollectionDialog
          name={props.newCollectionName}
          setName={props.setNewCollectionName}
          onCancel={() => {
            props.setShowNewCollectionModal(false);
            props.setNewCollectionName('');
          }}
          onClose={() => props.setShowNewCollectionModal(false)}
          onCreate={props.handleCreateCollection}
        />
      )}
    </div>
  );
}
