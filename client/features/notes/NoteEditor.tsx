// The editor on one note: title, Markdown body in edit, preview or split mode, the selection
// toolbar, and the assistant panel beside it. Saves go to the screen, which sends them in order.
import { useCallback, useDeferredValue, useEffect, useMemo, useRef, useState } from 'react';
import { Icon } from '../../ui/Icon';
import { ContentField } from './ContentField';
import { CopilotPanel } from './CopilotPanel';
import { readTime, toolbarPosition, wordCount, wrapSelection, type Mark } from './editorText';
import { JUST_NOW } from './noteItems';
import { NotePreview } from './NotePreview';
import type { NoteItem } from './noteRecords';
import { SaveMark } from './SaveMark';
import type { SaveState } from './saveQueue';
import { SelectionToolbar } from './SelectionToolbar';
import { useAutosave } from './useAutosave';
import { useNoteAssist } from './useNoteAssist';
import { ViewModeSelector, type ViewMode } from './ViewModeSelector';

type Props = {
  note: NoteItem;
  saveState: SaveState;
  onUpdate: (item: NoteItem) => Promise<void>;
  /** The last save as the page goes away; false when it could not be sent so. */
  onLeave: (item: NoteItem) => boolean;
  onBack: () => void;
  onDelete: (item: NoteItem) => void;
};

const SHORTCUTS: Record<string, Mark> = { b: 'bold', i: 'italic', e: 'code' };

export function NoteEditor({ note, saveState, onUpdate, onLeave, onBack, onDelete }: Props) {
  const [title, setTitle] = useState(note.title);
  const [content, setContent] = useState(note.content);
  const [mode, setMode] = useState<ViewMode>('edit');
  const [toolbar, setToolbar] = useState<{ top: number; left: number } | null>(null);
  const [held, setHeld] = useState('');
  const [panelOpen, setPanelOpen] = useState(true);
  const field = useRef<HTMLTextAreaElement>(null);
  const assist = useNoteAssist();
  /** The body as typed, ahead of the state that redraws the editor with it. */
  const text = useRef(note.content);
  const latest = useRef({ note, title, saveState, onUpdate, onLeave });
  useEffect(() => {
    latest.current = { note, title, saveState, onUpdate, onLeave };
  });

  const current = useCallback((override?: { content: string }): NoteItem => {
    const { note: item, title: t } = latest.current;
    return { ...item, title: t, content: override?.content ?? text.current, date: JUST_NOW };
  }, []);
  const persist = useCallback(
    (override?: { content: string }) => latest.current.onUpdate(current(override)),
    [current],
  );
  const autosave = useAutosave({
    save: () => void persist(),
    leave: () => latest.current.onLeave(current()),
    unsaved: () => latest.current.saveState !== 'saved',
  });
  /** Saves now; a save still waiting for typing to pause is no longer needed. */
  const save = useCallback(
    (override?: { content: string }) => {
      autosave.cancel();
      return persist(override);
    },
    [autosave, persist],
  );

  /** A new body from elsewhere than the field (formatting, the assistant): the field shows it too. */
  function replaceContent(next: string) {
    text.current = next;
    setContent(next);
    if (field.current) field.current.value = next;
  }
  const onFieldInput = useCallback(
    (value: string) => {
      text.current = value;
      setContent(value);
      autosave.changed();
    },
    [autosave],
  );
  const onFieldBlur = useCallback(() => void save(), [save]);

  // Selections are read on every pointer release in the window, as long as a content field shows.
  useEffect(() => {
    const onRelease = () => {
      const el = field.current;
      if (!el) return;
      const { selectionStart: start, selectionEnd: end } = el;
      if (start === end) return setToolbar(null);
      setHeld(el.value.slice(start, end));
      const box = el.getBoundingClientRect();
      setToolbar(toolbarPosition({ top: box.top, left: box.left, width: box.width }, el.value, end));
    };
    window.addEventListener('mouseup', onRelease);
    return () => window.removeEventListener('mouseup', onRelease);
  }, []);

  function format(mark: Mark) {
    const el = field.current;
    if (!el) return;
    const next = wrapSelection(el.value, el.selectionStart, el.selectionEnd, mark);
    replaceContent(next.content);
    setToolbar(null);
    autosave.changed();
    // Once the new text is drawn, the wrapped text is selected again, marks included.
    requestAnimationFrame(() => {
      el.focus();
      el.setSelectionRange(next.start, next.end);
    });
  }

  function onKeyDown(event: React.KeyboardEvent) {
    if (!(event.ctrlKey || event.metaKey) || event.altKey) return;
    const key = event.key.toLowerCase();
    if (key === 's') {
      event.preventDefault();
      void save();
    } else if (SHORTCUTS[key] && event.target === field.current) {
      event.preventDefault();
      format(SHORTCUTS[key]);
    }
  }

  function changeMode(next: ViewMode) {
    if (next === 'preview') setToolbar(null);
    setMode(next);
  }

  // Counting a long note waits until typing leaves time for it.
  const counted = useDeferredValue(content);
  const words = useMemo(() => wordCount(counted), [counted]);
  const contentField = (look: string) => (
    <ContentField look={look} initial={content} fieldRef={field} onInput={onFieldInput} onBlur={onFieldBlur} />
  );

  return (
    <div className="flex h-full w-full animate-fade-in" onKeyDown={onKeyDown}>
      <div className="flex min-w-0 flex-1 flex-col">
        <header className="flex h-14 shrink-0 items-center gap-3 border-b border-white/5 px-4 md:h-16 md:px-6">
          <button
            type="button"
            aria-label="Back"
            className="text-subtle hover:text-white"
            onClick={() => {
              void save();
              onBack();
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
            aria-label="Delete note"
            title="Delete note"
            className="text-subtle hover:text-red-400"
            onClick={() => {
              if (window.confirm(`Delete "${title || 'Untitled'}"? This cannot be undone.`)) onDelete(note);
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

        <div className="flex-1 overflow-y-auto">
          <div className="mx-auto max-w-190 px-4 pt-8 pb-24 md:px-8 md:pt-16 md:pb-32">
            <div className="group relative mb-8 h-32 overflow-hidden rounded-xl bg-linear-to-br from-stone-top to-stone-bottom md:h-48">
              <div className="absolute inset-0 bg-radial-[at_30%_20%] from-primary/20 via-bronze/10 to-transparent opacity-40 mix-blend-overlay" />
              <button
                type="button"
                className="absolute right-3 bottom-3 flex items-center gap-1 rounded-md bg-black/50 px-2 py-1 text-xs text-white opacity-0 transition group-hover:opacity-100"
              >
                <Icon name="image" size={16} />
                <span className="hidden sm:inline">Change Cover</span>
              </button>
            </div>
            <input
              aria-label="Title"
              value={title}
              placeholder="Untitled"
              onChange={(e) => {
                setTitle(e.target.value);
                autosave.changed();
              }}
              onBlur={() => void save()}
              className="mb-3 w-full bg-transparent font-display text-3xl leading-[1.1] font-black tracking-[-0.02em] text-white outline-none md:text-5xl lg:text-6xl"
            />
            <p className="mb-6 font-mono text-xs text-mist uppercase">
              {note.status} • Last edited {note.date}
            </p>
            <ViewModeSelector mode={mode} onChange={changeMode} />
            {mode === 'edit' &&
              contentField(
                'min-h-100 font-[ui-monospace,SFMono-Regular,Menlo,Monaco,Consolas,monospace] text-base leading-[1.75] md:min-h-150 md:text-lg',
              )}
            {mode === 'preview' && (
              <div
                data-testid="note-preview"
                className="min-h-100 cursor-text md:min-h-150"
                onClick={() => setMode('edit')}
              >
                <NotePreview content={content} empty="*Click to start writing...*" full />
              </div>
            )}
            {mode === 'split' && (
              <div className="grid h-100 grid-cols-2 grid-rows-1 gap-4 md:h-150">
                <div className="flex flex-col overflow-hidden rounded-lg border border-white/10">
                  <div className="bg-white/5 px-3 py-1 font-mono text-xs text-mist">MARKDOWN</div>
                  {contentField('flex-1 p-3 font-mono text-sm')}
                </div>
                <div className="flex flex-col overflow-hidden rounded-lg border border-white/10">
                  <div className="bg-white/5 px-3 py-1 font-mono text-xs text-mist">PREVIEW</div>
                  <div data-testid="note-preview" className="flex-1 overflow-y-auto p-3">
                    <NotePreview content={content} empty="*Start typing to see preview...*" full={false} />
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
            setToolbar(null);
            if (held) void assist.run('rewrite', { title, content, held });
          }}
        />
      )}

      <CopilotPanel
        assist={assist}
        open={panelOpen}
        onClose={() => setPanelOpen(false)}
        noteTitle={note.title}
        title={title}
        content={content}
        held={held}
        setContent={(next) => {
          replaceContent(next);
          void save({ content: next });
        }}
        clearHeld={() => setHeld('')}
      />
    </div>
  );
}
