// The open note's document for the editor: made once for the editor's life, read afresh as it opens,
// told of the stream's changes to the note, saved on its own as typing pauses and as the page goes,
// and drawn again only when its state changes: never for a keystroke in the body.
import { useEffect, useState, useSyncExternalStore } from 'react';
import { useChanges } from '../../core/changes';
import { NoteDocument } from './noteDocument';
import type { NoteItem } from './noteRecords';
import { useAutosave } from './useAutosave';

const NOTE_CHANGES = ['note'] as const;

export function useNoteDocument(note: NoteItem, onSaved: (item: NoteItem) => void) {
  const [document] = useState(() => new NoteDocument(note));
  const state = useSyncExternalStore(document.subscribe, document.snapshot);
  useEffect(() => document.onSaved(onSaved), [document, onSaved]);
  useChanges(NOTE_CHANGES, (event) => document.remoteChanged(event));
  useEffect(() => {
    document.setSeen(true);
    void document.open();
    return () => document.setSeen(false);
  }, [document]);

  const autosave = useAutosave({
    save: () => void document.save(),
    leave: () => document.leave(),
    unsaved: () => document.unsaved(),
  });
  // One object for the editor's life, so that fields handed its methods never draw again for it.
  const [actions] = useState(() => {
    /** Saves now; a save still waiting for typing to pause is no longer needed. */
    const save = () => {
      autosave.cancel();
      return document.save();
    };
    return {
      save,
      /** The body was edited: saved once typing pauses. */
      edited: () => autosave.changed(),
      setTitle(title: string) {
        document.setTitle(title);
        autosave.changed();
      },
      /** Brings back an earlier version, once what was typed is saved. */
      restoreVersion(versionId: string) {
        autosave.cancel();
        return document.restoreVersion(versionId);
      },
      /** Puts a whole new text in place, from outside the field, and saves it. */
      replaceText(text: string) {
        document.body.setText(text);
        return save();
      },
    };
  });
  return { document, state, ...actions };
}
