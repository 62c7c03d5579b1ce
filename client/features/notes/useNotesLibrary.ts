// The notes screen's lists and the operations on them: loading, creating, deleting, the collections'
// own changes, and following what other windows and devices change, without drawing the lists anew.
import { useCallback, useRef, useState } from 'react';
import { isHeld, useChangeReload } from '../../core/changes';
import { offerUndo } from '../../ui/undoOffer';
import { devLog } from './diagnostics';
import { createdNoteItem, toCollectionItems, toNoteItem } from './noteItems';
import { ALL, type CollectionItem, type NoteItem } from './noteRecords';
import { notesService } from './notesService';
import { collectionIcon } from './collectionIcon';

const LIBRARY_CHANGES = ['note', 'collection'] as const;

export function useNotesLibrary() {
  const [collections, setCollections] = useState<CollectionItem[]>([]);
  const [notes, setNotes] = useState<NoteItem[]>([]);
  const [loading, setLoading] = useState(true);
  const [selected, setSelected] = useState<NoteItem | null>(null);

  /** Counts reads, so that an answer overtaken by a later read's is not shown over it. */
  const reads = useRef(0);
  /** Reads both lists and shows them; null when the read failed and the lists stay as they were. */
  const read = useCallback(async (): Promise<NoteItem[] | null> => {
    const ticket = ++reads.current;
    try {
      const [collectionAnswer, noteAnswer] = await Promise.all([
        notesService.getCollections(),
        notesService.getNotes(),
      ]);
      devLog('API Collections:', collectionAnswer);
      devLog('API Notes:', noteAnswer);
      const collectionItems = toCollectionItems(collectionAnswer, noteAnswer);
      const noteItems = noteAnswer.map(toNoteItem);
      devLog('Transformed Collections:', collectionItems);
      devLog('Transformed Notes:', noteItems);
      if (ticket !== reads.current) return noteItems;
      setCollections(collectionItems);
      setNotes(noteItems);
      return noteItems;
    } catch (error) {
      console.error('Failed to load notes:', error);
      return null;
    }
  }, []);

  const load = useCallback(async (): Promise<NoteItem[] | null> => {
    setLoading(true);
    try {
      return await read();
    } finally {
      setLoading(false);
    }
  }, [read]);

  // Changes from elsewhere are read again in place: the grid keeps its cards, its scroll position
  // and any dialog open over it.
  useChangeReload(LIBRARY_CHANGES, () => void read(), {
    holds: (change) => {
      const shown: { id: string; revision?: number }[] = change.kind === 'collection' ? collections : notes;
      return isHeld(change, shown.find((record) => record.id === change.id)?.revision);
    },
  });

  /**
   * A save of the open note landed, or its text was kept as a new note: the list shows it, and the
   * stream's word of it is no news.
   */
  const noteSaved = useCallback((item: NoteItem) => {
    setNotes((list) =>
      list.some((n) => n.id === item.id) ? list.map((n) => (n.id === item.id ? item : n)) : [item, ...list],
    );
  }, []);

  async function createNote(selectedCollection: string): Promise<NoteItem | null> {
    try {
      const created = await notesService.createNote({
        title: 'Untitled Document',
        content: 'Start writing...',
        ...(selectedCollection === ALL ? {} : { collection_id: selectedCollection }),
        is_pinned: false,
      });
      const item = createdNoteItem(created);
      setNotes((list) => [item, ...list]);
      devLog('Note created:', item);
      return item;
    } catch (error) {
      console.error('Failed to create note:', error);
      window.alert('Failed to create note');
      return null;
    }
  }

  async function deleteNote(item: NoteItem): Promise<boolean> {
    try {
      await notesService.deleteNote(item.id);
      offerUndo({ kind: 'note', id: item.id, title: item.title });
      return true;
    } catch (error) {
      console.error('Failed to delete note:', error);
      window.alert('Failed to delete note');
      return false;
    }
  }

  async function createCollection(name: string): Promise<boolean> {
    try {
      const created = await notesService.createCollection({ name, icon: 'folder' });
      setCollections((list) => [
        ...list,
        {
          id: created.id,
          name: created.name,
          icon: collectionIcon(created.icon),
          count: 0,
          revision: created.revision,
        },
      ]);
      return true;
    } catch (error) {
      console.error('Failed to create collection:', error);
      window.alert('Failed to create collection');
      return false;
    }
  }

  async function renameCollection(id: string, name: string): Promise<void> {
    try {
      const updated = await notesService.updateCollection(id, { name });
      setCollections((list) =>
        list.map((c) => (c.id === id ? { ...c, name: updated.name, revision: updated.revision } : c)),
      );
    } catch (error) {
      console.error('Failed to rename collection:', error);
      window.alert('Failed to rename collection');
    }
  }

  /** The collection's notes stay, without a collection; the reload shows them under "All Notes". */
  async function deleteCollection(id: string): Promise<boolean> {
    try {
      await notesService.deleteCollection(id);
      offerUndo({ kind: 'collection', id, title: collections.find((c) => c.id === id)?.name ?? '' });
      await load();
      return true;
    } catch (error) {
      console.error('Failed to delete collection:', error);
      window.alert('Failed to delete collection');
      return false;
    }
  }

  return {
    collections,
    notes,
    loading,
    load,
    selected,
    setSelected,
    openNote: setSelected,
    noteSaved,
    createNote,
    deleteNote,
    createCollection,
    renameCollection,
    deleteCollection,
  };
}
