// The assistant's side panel of the board: breakdown, prioritising, summarising and questions,
// the streamed answer, suggested subtasks to add, and the most pressing tasks while idle.
import { useState } from 'react';
import { Icon } from '../../ui/Icon';
import { SubtaskListCard } from '../../ui/resultCards';
import { breakdownTarget, topThree } from './assistantChoices';
import type { BoardTask } from './taskRecords';
import type { AssistMode, TaskAssistant } from './useTaskAssistant';

type TaskAssistantPanelProps = {
  assistant: TaskAssistant;
  tasks: BoardTask[];
  selectedTask: BoardTask | null;
  onOpenTask: (task: BoardTask) => void;
};

const resultLabels: Record<string, string> = {
  breakdown: 'Task Breakdown',
  prioritize: 'Priority Analysis',
  summarize: 'Board Summary',
  chat: 'Wexly Response',
};

function panelTitle(mode: AssistMode, selected: BoardTask | null): string {
  if (mode === 'breakdown') return 'Task Breakdown';
  return selected ? 'Task Assistant' : 'Impact Analysis';
}

export function TaskAssistantPanel({ assistant, tasks, selectedTask, onOpenTask }: TaskAssistantPanelProps) {
  const { busy, message, suggestions, mode } = assistant;
  const [question, setQuestion] = useState('');
  const hasResult = message !== '' || suggestions.length > 0;

  function breakdown() {
    const target = breakdownTarget(tasks, selectedTask);
    if (target) void assistant.runAssist('breakdown', target.id);
    else assistant.setMessage('No tasks available to break down. Create a task first.');
  }

  return (
    <aside
      aria-label="Task assistant"
      className="flex h-full w-[360px] shrink-0 animate-slide-in-right flex-col border-l border-white/10 bg-dark-bg"
    >
      <header className="border-b border-white/5 p-4">
        <p className="flex items-center gap-2 text-xs font-bold tracking-widest text-primary uppercase">
          <Icon name="auto_awesome" size={18} />
          Wexly Intelligence
        </p>
        <h2 className="mt-1 font-serif text-xl text-white">{panelTitle(mode, selectedTask)}</h2>
      </header>

      <div className="flex-1 space-y-4 overflow-y-auto p-4">
        {hasResult && (
          <section aria-label="Assistant result">
            <div className="mb-2 flex items-center justify-between">
              <span className="font-mono text-xs text-primary uppercase">
                {mode ? resultLabels[mode] : 'AI Result'}
              </span>
              <button type="button" onClick={assistant.clear} className="text-xs text-white/40 hover:text-white/70">
                Clear
              </button>
            </div>
            {suggestions.length > 0 && (
              <SubtaskListCard
                data={suggestions}
                onCreateAll={(list) => void assistant.addAll(list)}
                onCreateOne={(one) => void assistant.addOne(one)}
                adding={assistant.adding}
              />
            )}
            {message && <MessageBox text={message} />}
          </section>
        )}

        {busy && (
          <div className="flex items-center gap-3 rounded-lg border border-primary/20 bg-primary/10 p-3 text-sm text-primary">
            <span className="h-4 w-4 animate-spin rounded-full border-2 border-primary border-t-transparent" />
            Analyzing...
          </div>
        )}

        {!busy && !hasResult && <IdleContent tasks={tasks} onOpenTask={onOpenTask} />}

        <div className="space-y-2">
          <button
            type="button"
            disabled={busy}
            onClick={breakdown}
            className="flex w-full items-center justify-center gap-2 rounded-lg bg-linear-to-r from-primary to-light-gold py-3 text-sm font-bold text-black shadow-primary-glow transition hover:-translate-y-0.5 hover:shadow-primary-glow-lg disabled:opacity-50"
          >
            <Icon name="account_tree" size={18} />
            {selectedTask ? 'Break Down This Task' : 'Generate Task Breakdown'}
          </button>
          <div className="grid grid-cols-2 gap-2">
            <QuietAction
              icon="sort"
              label="Prioritize"
              disabled={busy || tasks.length === 0}
              onClick={() => void assistant.runAssist('prioritize')}
            />
            <QuietAction
              icon="summarize"
              label="Summarize"
              disabled={busy || tasks.length === 0}
              onClick={() => void assistant.runAssist('summarize')}
            />
          </div>
        </div>
      </div>

      <footer className="border-t border-white/10 bg-black/20 p-4">
        <form
          className="relative"
          onSubmit={(event) => {
            event.preventDefault();
            if (!question.trim()) return;
            void assistant.runAssist('chat', undefined, question);
            setQuestion('');
          }}
        >
          <input
            aria-label="Ask Wexly"
            placeholder="Ask Wexly to help..."
            value={question}
            disabled={busy}
            onChange={(event) => setQuestion(event.target.value)}
            className="w-full rounded-lg border border-white/10 bg-white/5 py-2.5 pr-12 pl-3 text-sm text-ink placeholder-white/30 outline-none focus:border-primary/50 disabled:opacity-50"
          />
          <button
            type="submit"
            aria-label="Send"
            disabled={busy || !question.trim()}
            className="absolute top-1/2 right-1.5 flex h-8 w-8 -translate-y-1/2 items-center justify-center rounded-md bg-primary text-black disabled:opacity-50"
          >
            <Icon name="send" size={16} />
          </button>
        </form>
      </footer>
    </aside>
  );
}

function MessageBox({ text }: { text: string }) {
  if (text.includes('Successfully'))
    return (
      <div className="mt-2 flex gap-2 rounded-lg border border-green-500/30 bg-green-500/10 p-3 text-sm leading-relaxed whitespace-pre-wrap text-green-300">
        <Icon name="check_circle" size={18} className="text-green-500" />
        <p>{text}</p>
      </div>
    );
  return (
    <p className="mt-2 rounded-lg border border-white/10 bg-white/5 p-3 text-sm leading-relaxed whitespace-pre-wrap text-white/80">
      {text}
    </p>
  );
}

type QuietActionProps = { icon: string; label: string; disabled: boolean; onClick: () => void };

function QuietAction({ icon, label, disabled, onClick }: QuietActionProps) {
  return (
    <button
      type="button"
      disabled={disabled}
      onClick={onClick}
      className="flex items-center justify-center gap-2 rounded-lg border border-white/10 bg-white/5 py-2.5 text-sm text-white transition hover:bg-white/10 disabled:opacity-50"
    >
      <Icon name={icon} size={18} />
      {label}
    </button>
  );
}

function IdleContent({ tasks, onOpenTask }: { tasks: BoardTask[]; onOpenTask: (task: BoardTask) => void }) {
  return (
    <>
      <div className="flex gap-3 rounded-xl border border-primary/20 bg-linear-to-br from-primary/10 to-transparent p-4 text-sm text-white/70">
        <Icon name="lightbulb" size={20} className="text-primary" />
        <p>
          <strong className="text-primary">Tip:</strong> Select a task and click &quot;Generate Breakdown&quot; to get
          AI-suggested subtasks.
        </p>
      </div>
      {tasks.length > 0 ? (
        <section>
          <h3 className="mb-2 font-mono text-xs text-white/40 uppercase">High Impact Tasks</h3>
          <ul className="space-y-1">
            {topThree(tasks).map((task, index) => (
              <li key={task.id}>
                <button
                  type="button"
                  onClick={() => onOpenTask(task)}
                  className="group flex w-full cursor-pointer items-center gap-3 rounded-lg border border-transparent p-2 text-left transition hover:border-white/5 hover:bg-white/5"
                >
                  <span className={`font-mono text-sm ${index === 0 ? 'text-copper' : 'text-white/40'}`}>
                    {String(index + 1).padStart(2, '0')}
                  </span>
                  <span className="min-w-0 flex-1">
                    <span className="block truncate text-sm font-medium text-white group-hover:text-primary">
                      {task.title}
                    </span>
                    <span className="block text-[10px] text-white/40">
                      {`Priority: ${task.priority.charAt(0).toUpperCase()}${task.priority.slice(1)}`}
                    </span>
                  </span>
                  <Icon
                    name="arrow_forward"
                    size={16}
                    className="text-white/40 transition-transform group-hover:translate-x-1"
                  />
                </button>
              </li>
            ))}
          </ul>
        </section>
      ) : (
        <div className="flex flex-col items-center gap-2 py-6 text-center text-sm text-white/40">
          <Icon name="task_alt" size={36} />
          No tasks yet. Create one to get started!
        </div>
      )}
    </>
  );
}
