// The notes screen's lists and the operations on them: loading, creating, saving in order,
// deleting, and the collections' own changes.
import { useCallback, useState } from 'react';
import { devLog } from './diagnostics';
import { createdNoteItem, toCollectionItems, toNoteItem, updateBody } from './noteItems';
import { ALL, type CollectionItem, type NoteItem } from './noteRecords';
import { createSaveQueue, type SaveState } from './saveQueue';
import { notesService } from './notesService';
import { collectionIcon } from './collectionIcon';

export function useNotesLibrary() {
  const [collections, setCollections] = useState<CollectionItem[]>([]);
  const [notes, setNotes] = useState<NoteItem[]>([]);
  const [loading, setLoading] = useState(true);
  const [saveState, setSaveState] = useState<SaveState>('saved');
  const [selected, setSelected] = useState<NoteItem | null>(null);

  const load = useCallback(async (): Promise<NoteItem[] | null> => {
    setLoading(true);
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
      setCollections(collectionItems);
      setNotes(noteItems);
      return noteItems;
    } catch (error) {
      console.error('Failed to load notes:', error);
      return null;
    } finally {
      setLoading(false);
    }
  }, []);

  const [queue] = useState(() =>
    createSaveQueue<NoteItem>(async (item) => {
      try {
        await notesService.updateNote(item.id, updateBody(item));
      } catch (error) {
        console.error('Failed to update note:', error);
        throw error;
      }
      setNotes((list) => list.map((n) => (n.id === item.id ? item : n)));
      // A save that lands while its note is still open hands the editor the saved item.
      setSelected((open) => (open && open.id === item.id ? item : open));
    }, setSaveState),
  );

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
    await queue.idle();
    try {
      await notesService.deleteNote(item.id);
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
        { id: created.id, name: created.name, icon: collectionIcon(created.icon), count: 0 },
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
      setCollections((list) => list.map((c) => (c.id === id ? { ...c, name: updated.name } : c)));
    } catch (error) {
      console.error('Failed to rename collection:', error);
      window.alert('Failed to rename collection');
    }
  }

  /** The collection's notes stay, without a collection; the reload shows them under "All Notes". */
  async function deleteCollection(id: string): Promise<boolean> {
    try {
      await notesService.deleteCollection(id);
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
    saveState,
    load,
    queue,
    selected,
    setSelected,
    /** Opens a note; a failure of an earlier note's save is not this note's. */
    openNote(item: NoteItem) {
      setSelected(item);
      setSaveState((state) => (state === 'failed' ? 'saved' : state));
    },
    /** The open note's last save as the page goes away, past the queue, which the page will not outlive. */
    saveOnLeave: (item: NoteItem) => notesService.updateNoteOnLeave(item.id, updateBody(item)),
    createNote,
    deleteNote,
    createCollection,
    renameCollection,
    deleteCollection,
  };
}
