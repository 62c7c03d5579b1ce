// The note history's reads: the list of kept versions, and each version's text as it is chosen,
// read once and kept for the dialog's life.
import { useCallback, useEffect, useRef, useState } from 'react';
import type { NoteVersion, NoteVersionEntry } from './noteRecords';
import { notesService } from './notesService';

export type Reading<T> = { state: 'loading' } | { state: 'read'; value: T } | { state: 'failed'; reason: string };

const LOADING = { state: 'loading' } as const;
const reasonOf = (error: unknown) => (error instanceof Error ? error.message : String(error));

export function useNoteHistory(noteId: string) {
  const [versions, setVersions] = useState<Reading<NoteVersionEntry[]>>(LOADING);
  const [texts, setTexts] = useState<Record<string, Reading<NoteVersion>>>({});

  /** Ids whose text is read or on its way. */
  const asked = useRef(new Set<string>());
  /** Reads a version's text unless it is read or on its way; a failed read is tried again. */
  const read = useCallback(
    (versionId: string) => {
      if (asked.current.has(versionId)) return;
      asked.current.add(versionId);
      setTexts((known) => ({ ...known, [versionId]: LOADING }));
      notesService.getVersion(noteId, versionId).then(
        (value) => setTexts((known) => ({ ...known, [versionId]: { state: 'read', value } })),
        (error: unknown) => {
          console.error('Failed to load the version:', error);
          asked.current.delete(versionId);
          setTexts((known) => ({ ...known, [versionId]: { state: 'failed', reason: reasonOf(error) } }));
        },
      );
    },
    [noteId],
  );

  useEffect(() => {
    let shown = true;
    notesService.getVersions(noteId).then(
      (answer) => {
        if (!shown) return;
        const list = Array.isArray(answer) ? answer : [];
        setVersions({ state: 'read', value: list });
        // The newest is the one most often wanted, and the one a wide window shows first.
        if (list[0]) read(list[0].id);
      },
      (error: unknown) => {
        console.error('Failed to load the note history:', error);
        if (shown) setVersions({ state: 'failed', reason: reasonOf(error) });
      },
    );
    return () => {
      shown = false;
    };
  }, [noteId, read]);

  return { versions, texts, read };
}
