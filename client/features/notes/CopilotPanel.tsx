// "Wexly Copilot", the assistant column beside the editor: suggested actions, a free prompt, the
// streamed result to append or put in place of the selection, and action items to turn into tasks.
import { useCallback, useState } from 'react';
import { Icon } from '../../ui/Icon';
import { Layer } from '../../ui/Layer';
import { MarkdownText } from '../../ui/MarkdownText';
import { ActionItemsList } from './ActionItemsList';
import { EditorToast, type Toast } from './EditorToast';
import type { NoteAssistAction } from './noteRecords';
import { createTasksFromItems } from './noteTasks';
import { TaskCreationProgress } from './TaskCreationProgress';
import type { useNoteAssist } from './useNoteAssist';

type Props = {
  assist: ReturnType<typeof useNoteAssist>;
  open: boolean;
  onClose: () => void;
  /** The title as last saved, named in the tasks' descriptions. */
  noteTitle: string;
  title: string;
  /** The body as it is now, read when it is needed: a long note is not copied on every keystroke. */
  readContent: () => string;
  held: string;
  setContent: (content: string) => void;
  /** Puts the answer in place of the held selection, or at the caret once that is gone. */
  replaceHeld: (answer: string) => void;
};

const PROMPT_ACTIONS: readonly string[] = ['summarize', 'extract_actions', 'rewrite'];

const pill = 'flex items-center gap-2 rounded-full border px-3 py-1.5 text-xs transition disabled:opacity-50';

export function CopilotPanel({
  assist,
  open,
  onClose,
  noteTitle,
  title,
  readContent,
  held,
  setContent,
  replaceHeld,
}: Props) {
  const [prompt, setPrompt] = useState('');
  const [toast, setToast] = useState<Toast | null>(null);
  const [progress, setProgress] = useState<number | null>(null);
  const { processing, result, setResult, actionItems, setActionItems } = assist;
  const closeToast = useCallback(() => setToast(null), []);

  const run = (action: NoteAssistAction, custom?: string) =>
    void assist.run(action, { title, content: readContent(), held }, custom);

  function send() {
    if (!prompt.trim()) return;
    if (PROMPT_ACTIONS.includes(prompt)) run(prompt as NoteAssistAction);
    else run('custom', prompt);
    setPrompt('');
  }

  function replace() {
    replaceHeld(result);
    setResult('');
  }

  async function createTasks() {
    setProgress(0);
    const say = (text: string, kind: Toast['kind']) => setToast({ text, kind, at: Date.now() });
    try {
      const outcome = await createTasksFromItems(actionItems, noteTitle, setProgress);
      if (outcome.kind === 'no-columns') {
        say('No columns available. Please create a column first.', 'error');
      } else {
        say(`Created ${outcome.count} tasks in "${outcome.column}"!`, 'success');
        setActionItems([]);
      }
    } catch (error) {
      console.error('Failed to create tasks:', error);
      say('Failed to create tasks. Please try again.', 'error');
    } finally {
      setProgress(null);
    }
  }

  return (
    <>
      {open && (
        <aside
          aria-label="Wexly Copilot"
          className="hidden w-80 shrink-0 animate-slide-in-right flex-col border-l border-white/5 bg-copilot lg:flex"
        >
          <div className="flex h-16 shrink-0 items-center gap-3 border-b border-white/5 px-4">
            <img src="/wexly_neu.png" alt="AI" className="size-6" />
            <h2 className="flex-1 font-display font-bold text-white">Wexly Copilot</h2>
            <button
              type="button"
              aria-label="Close assistant"
              className="text-subtle hover:text-white"
              onClick={onClose}
            >
              <Icon name="close" />
            </button>
          </div>

          <div className="flex-1 space-y-5 overflow-y-auto p-4">
            {processing && (
              <div>
                <div className="mb-2 flex items-center gap-2 font-mono text-xs text-primary">
                  <Icon name="progress_activity" size={16} className="animate-spin" />
                  Processing...
                </div>
                <div className="flex gap-1.5 rounded-lg bg-pill p-4">
                  {['[animation-delay:0ms]', '[animation-delay:150ms]', '[animation-delay:300ms]'].map((delay) => (
                    <span key={delay} className={`size-2 animate-bounce rounded-full bg-primary ${delay}`} />
                  ))}
                </div>
              </div>
            )}

            {actionItems.length > 0 && (
              <section>
                <h3 className="flex items-center gap-2 text-sm font-semibold text-white">
                  <Icon name="checklist" size={18} className="text-primary" />
                  Action Items
                </h3>
                <ActionItemsList items={actionItems} onCreateTasks={() => void createTasks()} />
              </section>
            )}

            {result && actionItems.length === 0 && (
              <section>
                <h3 className="mb-2 flex items-center gap-2 text-sm font-semibold text-white">
                  <Icon name="auto_awesome" size={18} className="text-primary" />
                  Result
                </h3>
                <div data-testid="assist-result" className="rounded-lg bg-pill p-4">
                  <MarkdownText text={result} className="markdown-content" />
                </div>
                <div className="mt-2 flex gap-2 text-xs">
                  <button
                    type="button"
                    className="rounded-md bg-primary px-3 py-1.5 font-bold text-black"
                    onClick={() => {
                      setContent(`${readContent()}\n\n${result}`);
                      setResult('');
                    }}
                  >
                    Append
                  </button>
                  {(held || assist.forSelection) && (
                    <button
                      type="button"
                      className="rounded-md bg-white/5 px-3 py-1.5 text-ink hover:bg-white/10"
                      onClick={replace}
                    >
                      Replace
                    </button>
                  )}
                  <button
                    type="button"
                    className="rounded-md bg-white/5 px-3 py-1.5 text-ink hover:bg-white/10"
                    onClick={() => {
                      navigator.clipboard
                        .writeText(result)
                        .catch((error: unknown) => console.error('Failed to copy:', error));
                    }}
                  >
                    Copy
                  </button>
                  <button
                    type="button"
                    className="ml-auto px-2 py-1.5 text-mist hover:text-white"
                    onClick={() => setResult('')}
                  >
                    Discard
                  </button>
                </div>
              </section>
            )}

            <section>
              <h3 className="mb-2 font-mono text-xs text-mist uppercase">Suggested Actions</h3>
              <div className="flex flex-wrap gap-2">
                <button
                  type="button"
                  disabled={processing}
                  className={`${pill} border-primary text-primary`}
                  onClick={() => run('rewrite')}
                >
                  <Icon name="edit_note" size={16} />
                  Rewrite with Elegance
                </button>
                <button
                  type="button"
                  disabled={processing}
                  className={`${pill} border-white/20 text-ink`}
                  onClick={() => run('summarize')}
                >
                  <Icon name="short_text" size={16} />
                  Summarize
                </button>
                <button
                  type="button"
                  disabled={processing}
                  className={`${pill} border-white/20 text-ink`}
                  onClick={() => run('extract_actions')}
                >
                  <Icon name="checklist" size={16} />
                  Extract Action Items
                </button>
              </div>
            </section>

            {held && (
              <section className="rounded-lg border border-primary/20 bg-primary/5 p-3">
                <div className="mb-1 flex items-center gap-1 text-xs text-primary">
                  <Icon name="select_all" size={16} />
                  Selected Text
                </div>
                <p data-testid="held-selection" className="truncate text-xs text-ink">
                  {held.slice(0, 100)}...
                </p>
              </section>
            )}
          </div>

          <div className="shrink-0 border-t border-white/5 bg-copilot-foot p-4">
            <div className="relative">
              <textarea
                aria-label="Ask Copilot"
                value={prompt}
                placeholder="Ask Copilot to draft, edit, or brainstorm..."
                onChange={(e) => setPrompt(e.target.value)}
                onKeyDown={(e) => {
                  if (e.key === 'Enter' && !e.shiftKey) {
                    e.preventDefault();
                    send();
                  }
                }}
                className="h-24 w-full resize-none rounded-lg border border-white/10 bg-field p-3 pr-10 text-sm text-white outline-none focus:ring-1 focus:ring-primary"
              />
              <button
                type="button"
                aria-label="Send"
                className="absolute right-2 bottom-3 flex size-7 items-center justify-center rounded-md bg-primary text-black"
                onClick={send}
              >
                <Icon name="arrow_upward" size={18} />
              </button>
            </div>
            <p className="mt-2 font-mono text-[10px] text-mist">Context: Full Document</p>
          </div>
        </aside>
      )}
      <Layer>
        {progress !== null && <TaskCreationProgress progress={progress} />}
        {toast && <EditorToast toast={toast} onClose={closeToast} />}
      </Layer>
    </>
  );
}
