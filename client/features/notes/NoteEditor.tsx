// The editor on one note: title, Markdown body in edit, preview or split mode, the selection
// toolbar, and the assistant panel beside it. The note's text, its saves and its changes elsewhere
// belong to its document; this view draws from it and calls it.
import type { Text } from '@codemirror/state';
import { startTransition, useCallback, useEffect, useRef, useState } from 'react';
import { Icon } from '../../ui/Icon';
import { CopilotPanel } from './CopilotPanel';
import { readTime, toolbarPosition, type Mark } from './editorText';
import { followHeld, putAnswer, type HeldText } from './heldSelection';
import { NoteBodyField } from './NoteBodyField';
import { NoteConflictDialog } from './NoteConflictDialog';
import { NoteCover } from './NoteCover';
import { NoteDeletedDialog } from './NoteDeletedDialog';
import { NoteHistoryDialog } from './NoteHistoryDialog';
import { NotePreview } from './NotePreview';
import type { NoteItem } from './noteRecords';
import { SaveMark } from './SaveMark';
import { SelectionToolbar } from './SelectionToolbar';
import { useNoteAssist } from './useNoteAssist';
import { useNoteDocument } from './useNoteDocument';
import { ViewModeSelector, type ViewMode } from './ViewModeSelector';
import { afterNextPaint } from '../../ui/afterNextPaint';

type Props = {
  note: NoteItem;
  /** A save of the note landed: the service now holds this item. */
  onSaved: (item: NoteItem) => void;
  /** Called once what was typed is saved, or its save failed, or the user let it go. */
  onBack: () => void;
  /** The note was deleted elsewhere with nothing here lost: the editor goes, and the user is told why. */
  onGone: () => void;
  /** Called once the last save has landed; nothing is saved after. */
  onDelete: (item: NoteItem) => void;
};

export function NoteEditor({ note, onSaved, onBack, onGone, onDelete }: Props) {
  const noteDocument = useNoteDocument(note, onSaved);
  const { document: opened, save } = noteDocument;
  const { title, base, saveState, conflict, edited, deleted } = noteDocument.state;
  const body = opened.body;
  const [mode, setMode] = useState<ViewMode>('edit');
  const [toolbar, setToolbar] = useState<{ top: number; left: number } | null>(null);
  const [held, setHeld] = useState('');
  /** The held selection's place, followed through every edit without drawing the editor again. */
  const heldAt = useRef<HeldText | null>(null);
  const hold = useCallback((next: HeldText | null) => {
    heldAt.current = next;
    setHeld(next?.text ?? '');
  }, []);
  const [panelOpen, setPanelOpen] = useState(true);
  const [historyOpen, setHistoryOpen] = useState(false);
  const assist = useNoteAssist();
  /** The body for what is drawn from it (preview, word count); it follows typing after each paint. */
  const [shown, setShown] = useState<{ doc: Text; words: number }>(() => ({ doc: body.doc, words: body.words }));
  const unshown = useRef<{ doc: Text; words: number } | null>(null);
  /** What the last draw showed from the text: the count, and whether a preview. */
  const drawing = useRef({ words: shown.words, preview: mode !== 'edit' });
  useEffect(() => {
    drawing.current = { words: shown.words, preview: mode !== 'edit' };
  });
  /** Counts toolbar decisions, so that a placement measured after a later hide is dropped. */
  const placing = useRef(0);
  const hideToolbar = useCallback(() => {
    placing.current += 1;
    setToolbar(null);
  }, []);

  /** Reads the field's selection: a non-empty one is held and floats the toolbar; an empty one hides it. */
  const readSelection = useCallback(() => {
    const picked = body.selection();
    if (!picked) return;
    if (picked.from === picked.to) return hideToolbar();
    hold(picked);
    const ticket = ++placing.current;
    body.placeSelection(({ field, line }) => {
      if (placing.current === ticket) setToolbar(toolbarPosition(field, line, window.innerWidth));
    });
  }, [body, hideToolbar, hold]);

  function format(mark: Mark) {
    if (body.wrap(mark)) hideToolbar();
  }

  useEffect(() => {
    body.listen({
      changed(doc, words, changes) {
        // A selection whose text is gone is no longer sent nor shown: the assistant then works on the whole note.
        if (heldAt.current) {
          const moved = followHeld(heldAt.current, changes, doc);
          if (moved) heldAt.current = moved;
          else hold(null);
        }
        // Typing in a long note never waits for what is drawn from the text: that follows once the
        // keystroke has been painted, with the latest text when several keys came in one frame.
        const waiting = unshown.current !== null;
        unshown.current = { doc, words };
        if (!waiting)
          afterNextPaint(() => {
            const next = unshown.current!;
            unshown.current = null;
            // With no preview on screen only the count is drawn from the text: the screen is drawn
            // again when it changes, not for every key. A preview shown later reads the text anew.
            if (!drawing.current.preview && drawing.current.words === next.words) return;
            startTransition(() => setShown(next));
          });
        noteDocument.edited();
      },
      blurred: () => void save(),
      selectionMoved: readSelection,
      shortcut: format,
    });
  });

  // Selections are read on every pointer release in the window, as long as a body field shows.
  useEffect(() => {
    window.addEventListener('mouseup', readSelection);
    return () => window.removeEventListener('mouseup', readSelection);
  }, [readSelection]);

  useEffect(() => {
    if (deleted === 'gone') onGone();
  }, [deleted, onGone]);

  const screen = useRef<HTMLDivElement>(null);
  const asking = conflict !== null || deleted === 'ask';
  const askingShown = useRef(false);
  useEffect(() => {
    const closed = askingShown.current && !asking;
    askingShown.current = asking;
    // The dialog gives focus back where it was; when that was outside the editor, the text takes it.
    if (closed && !screen.current?.contains(document.activeElement)) body.focus();
  }, [asking, body]);

  function onKeyDown(event: React.KeyboardEvent) {
    if (!(event.ctrlKey || event.metaKey) || event.altKey || event.key.toLowerCase() !== 's') return;
    event.preventDefault();
    void save();
  }

  function changeMode(next: ViewMode) {
    // The field is drawn anew in another place, or not at all: a toolbar placed over the old one goes.
    if (next !== mode) hideToolbar();
    if (next !== 'edit') setShown({ doc: body.doc, words: body.words });
    setMode(next);
  }

  const { doc, words } = shown;

  return (
    <div ref={screen} className="flex h-full w-full animate-fade-in" onKeyDown={onKeyDown}>
      <div className="flex min-w-0 flex-1 flex-col">
        <header className="flex h-14 shrink-0 items-center gap-3 border-b border-white/5 px-4 md:h-16 md:px-6">
          <button
            type="button"
            aria-label="Back"
            className="text-subtle hover:text-white"
            onClick={() => {
              // A collision or a deletion found by this save is shown here first, while the user can
              // still choose; a deletion with nothing to choose leaves on its own.
              void save().then(() => {
                const { conflict, deleted } = opened.snapshot();
                if (!conflict && !deleted) onBack();
              });
            }}
          >
            <Icon name="arrow_back" />
          </button>
          <nav className="flex min-w-0 flex-1 items-center gap-2 text-sm">
            <img src="/logo_wexly.png" alt="Wexly Logo" className="size-5 md:size-6" />
            <span className="hidden text-mist sm:inline">Workspace</span>
            <Icon name="chevron_right" size={16} className="hidden text-mist sm:inline" />
            <span className="truncate text-white">{title}</span>
          </nav>
          <SaveMark state={saveState} onRetry={() => void save()} />
          <button
            type="button"
            aria-label="Note history"
            title="Note history"
            className="text-subtle hover:text-white"
            onClick={() => setHistoryOpen(true)}
          >
            <Icon name="history" />
          </button>
          <button
            type="button"
            aria-label="Delete note"
            title="Delete note"
            className="text-subtle hover:text-red-400"
            onClick={() => {
              if (!window.confirm(`Delete "${title || 'Untitled'}"? It can be restored from the trash.`)) return;
              // The title as shown, which the undo offer names: the item holds the one it opened with.
              void opened.close().then(() => onDelete({ ...opened.note(), title }));
            }}
          >
            <Icon name="delete" />
          </button>
          <button
            type="button"
            aria-label="Toggle assistant"
            aria-pressed={panelOpen}
            className={panelOpen ? 'text-primary' : 'text-subtle hover:text-white'}
            onClick={() => setPanelOpen((open) => !open)}
          >
            <Icon name="psychology" />
          </button>
        </header>

        {/* Sealed off, so that what a keystroke moves inside is laid out again without the screen around it. */}
        <div className="flex-1 overflow-y-auto contain-strict">
          <div className="mx-auto max-w-190 px-4 pt-8 pb-24 md:px-8 md:pt-16 md:pb-32">
            <NoteCover />
            <input
              aria-label="Title"
              value={title}
              placeholder="Untitled"
              onChange={(e) => {
                noteDocument.setTitle(e.target.value);
              }}
              onBlur={() => void save()}
              className="mb-3 w-full bg-transparent font-display text-3xl leading-[1.1] font-black tracking-[-0.02em] text-white outline-none md:text-5xl lg:text-6xl"
            />
            <p className="mb-6 font-mono text-xs text-mist uppercase">
              {note.status} • Last edited {edited}
            </p>
            <ViewModeSelector mode={mode} onChange={changeMode} />
            {mode === 'edit' && (
              <NoteBodyField
                body={body}
                className="min-h-100 font-[ui-monospace,SFMono-Regular,Menlo,Monaco,Consolas,monospace] text-base leading-[1.75] text-gray-300 md:min-h-150 md:text-lg"
              />
            )}
            {mode === 'preview' && (
              <div
                data-testid="note-preview"
                className="min-h-100 cursor-text md:min-h-150"
                onClick={() => setMode('edit')}
              >
                <NotePreview doc={doc} empty="*Click to start writing...*" full />
              </div>
            )}
            {mode === 'split' && (
              <div className="grid h-100 grid-cols-2 grid-rows-1 gap-4 md:h-150">
                <div className="flex flex-col overflow-hidden rounded-lg border border-white/10">
                  <div className="bg-white/5 px-3 py-1 font-mono text-xs text-mist">MARKDOWN</div>
                  <NoteBodyField
                    body={body}
                    className="min-h-0 flex-1 p-3 font-mono text-sm text-gray-300 contain-strict"
                  />
                </div>
                <div className="flex flex-col overflow-hidden rounded-lg border border-white/10">
                  <div className="bg-white/5 px-3 py-1 font-mono text-xs text-mist">PREVIEW</div>
                  {/* Sealed off, so that a keystroke in the other pane never lays out a long preview again. */}
                  <div data-testid="note-preview" className="min-h-0 flex-1 overflow-y-auto p-3 contain-strict">
                    <NotePreview doc={doc} empty="*Start typing to see preview...*" full={false} />
                  </div>
                </div>
              </div>
            )}
          </div>
        </div>

        <footer className="flex h-8 shrink-0 items-center justify-between border-t border-white/5 px-4 font-mono text-[10px] text-mist uppercase md:h-10 md:text-xs">
          <span>
            {words} Words<span className="hidden sm:inline"> · Read Time: {readTime(words)}m</span>
          </span>
          <span className="flex items-center gap-1">
            <Icon name={saveState === 'failed' ? 'cloud_off' : 'cloud_done'} size={14} />
            <span className="hidden sm:inline">
              {saveState === 'saved' ? 'Synced' : saveState === 'saving' ? 'Syncing' : 'Not synced'}
            </span>
          </span>
        </footer>
      </div>

      {toolbar && mode !== 'preview' && (
        <SelectionToolbar
          top={toolbar.top}
          left={toolbar.left}
          onFormat={format}
          onRefine={() => {
            hideToolbar();
            if (held) void assist.run('rewrite', { title, content: body.text(), held });
          }}
        />
      )}

      <CopilotPanel
        assist={assist}
        open={panelOpen}
        onClose={() => setPanelOpen(false)}
        noteTitle={base.title}
        title={title}
        readContent={() => body.text()}
        held={held}
        setContent={(next) => {
          void noteDocument.replaceText(next);
        }}
        replaceHeld={(answer) => {
          void noteDocument.replaceText(putAnswer(body.text(), heldAt.current, body.caret(), answer));
          hold(null);
        }}
      />

      {historyOpen && (
        <NoteHistoryDialog
          noteId={opened.note().id}
          onRestore={noteDocument.restoreVersion}
          onClose={() => setHistoryOpen(false)}
        />
      )}
      {conflict && <NoteConflictDialog onChoose={(choice) => opened.choose(choice)} />}
      {deleted === 'ask' && (
        <NoteDeletedDialog
          onKeep={() => opened.keepAsNew()}
          onDiscard={() => {
            opened.discard();
            onBack();
          }}
        />
      )}
    </div>
  );
}
