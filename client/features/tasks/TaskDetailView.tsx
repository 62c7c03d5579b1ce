// The modal view of one task: read it, edit it, save or delete it. Requests are the board's.
import { useEffect, useRef, useState, type ReactNode } from 'react';
import { goldActionButton } from '../../ui/buttonStyles';
import { Icon } from '../../ui/Icon';
import { ModalLayer } from '../../ui/ModalLayer';
import { fieldLook } from './CreateTaskDialog';
import { formatDeadlineLong } from '../../ui/deadlineFormat';
import { PriorityBadge } from './PriorityBadge';
import { ProgressTrack } from './ProgressTrack';
import type { BoardTask } from './taskRecords';

type TaskDetailViewProps = {
  /** The task as it stands now; it may change while the view is open. */
  task: BoardTask;
  /** An edit to open with, over `task`: a save of it was refused. */
  edited?: BoardTask;
  /** Why the view opened with an edit. */
  notice?: string;
  onClose: () => void;
  onUpdate: (task: BoardTask) => void;
  onDelete: (id: string) => void;
};

const TRANSITION_MS = 150;
const BARE_DATE = /^\d{4}-\d{2}-\d{2}$/;

interface EditForm {
  title: string;
  description: string;
  category: string;
  priority: string;
  progress: number;
  /** Only a bare date fits the date field; a date-time leaves it empty. */
  deadline: string;
}

function formOf(task: BoardTask): EditForm {
  const { title, description, category, priority, progress } = task;
  const deadline = task.deadline && BARE_DATE.test(task.deadline) ? task.deadline : '';
  return { title, description, category, priority, progress: progress ?? 0, deadline };
}

/**
 * The saved card, with the revision of the task the edit started from: a date-time deadline the
 * field could not show is carried over unless a date was picked.
 */
export function editedCard(task: BoardTask, form: EditForm): BoardTask {
  const card: BoardTask = { ...task, ...form };
  const untouchedDateTime = task.deadline && !BARE_DATE.test(task.deadline) && form.deadline === '';
  if (untouchedDateTime) card.deadline = task.deadline;
  else if (!form.deadline) delete card.deadline;
  return card;
}

function Section({ heading, children }: { heading: string; children: ReactNode }) {
  return (
    <section>
      <h3 className="mb-3 font-mono text-sm text-white/40 uppercase">{heading}</h3>
      {children}
    </section>
  );
}

const quietButton = 'rounded-lg bg-white/5 px-4 py-2 text-sm text-ink transition hover:bg-white/10';

export function TaskDetailView({ task, edited, notice, onClose, onUpdate, onDelete }: TaskDetailViewProps) {
  const [shown, setShown] = useState(false);
  // The task as it was when editing began: changes that arrive meanwhile must not pass for the user's.
  const [base, setBase] = useState<BoardTask | null>(edited ? task : null);
  const editing = base !== null;
  const [form, setForm] = useState(() => formOf(edited ?? task));
  const closing = useRef<number | undefined>(undefined);

  useEffect(() => {
    const opening = window.setTimeout(() => setShown(true), 10);
    return () => {
      window.clearTimeout(opening);
      window.clearTimeout(closing.current);
    };
  }, []);

  function close() {
    if (closing.current !== undefined) return;
    setShown(false);
    closing.current = window.setTimeout(onClose, TRANSITION_MS);
  }

  function startEditing() {
    setBase(task);
    setForm(formOf(task));
  }

  function save() {
    if (!base) return;
    onUpdate(editedCard(base, form));
    setBase(null);
    close();
  }

  const set = (changes: Partial<EditForm>) => setForm((current) => ({ ...current, ...changes }));
  const fade = `transition-all duration-150 ${shown ? 'opacity-100' : 'opacity-0'}`;

  return (
    <ModalLayer
      label={task.title}
      onDismiss={close}
      layerClassName={fade}
      dialogClassName={`flex max-h-[90vh] w-full max-w-2xl flex-col overflow-hidden rounded-2xl border border-white/10 bg-card-bg shadow-2xl transition-all duration-150 ${shown ? 'scale-100 opacity-100' : 'scale-95 opacity-0'}`}
    >
      <header className="flex items-start justify-between gap-4 border-b border-white/10 p-6">
        {editing ? (
          <div className="min-w-0 flex-1 space-y-3">
            <input
              aria-label="Category"
              className={fieldLook}
              placeholder="Category"
              value={form.category}
              onChange={(event) => set({ category: event.target.value.toUpperCase() })}
            />
            <input
              aria-label="Title"
              className={`${fieldLook} font-serif text-xl`}
              placeholder="Task title"
              value={form.title}
              onChange={(event) => set({ title: event.target.value })}
            />
            <select
              aria-label="Priority"
              className={fieldLook}
              value={form.priority}
              onChange={(event) => set({ priority: event.target.value })}
            >
              <option value="low">Low Priority</option>
              <option value="medium">Medium Priority</option>
              <option value="high">High Priority</option>
              <option value="urgent">Urgent Priority</option>
            </select>
          </div>
        ) : (
          <div className="min-w-0 flex-1">
            <div className="mb-2 flex items-center gap-3">
              <span className="font-mono text-xs text-white/40 uppercase">{task.category}</span>
              <PriorityBadge priority={task.priority} className="px-2 py-0.5 text-xs" />
            </div>
            <h2 className="font-serif text-2xl break-words text-white">{task.title}</h2>
          </div>
        )}
        <button
          type="button"
          aria-label="Close task"
          onClick={close}
          className="flex h-10 w-10 shrink-0 items-center justify-center rounded-lg text-white/60 transition hover:bg-white/5 hover:text-white"
        >
          <Icon name="close" />
        </button>
      </header>

      <div className="flex-1 space-y-6 overflow-y-auto p-6">
        {notice && (
          <p role="status" className="rounded-lg border border-primary/30 bg-primary/10 p-3 text-sm text-ink">
            {notice}
          </p>
        )}
        {task.image && <img src={task.image} alt="" className="-mx-6 -mt-6 h-64 w-[calc(100%+3rem)] object-cover" />}
        <Section heading="Description">
          {editing ? (
            <textarea
              aria-label="Description"
              rows={4}
              className={`${fieldLook} resize-none`}
              value={form.description}
              onChange={(event) => set({ description: event.target.value })}
            />
          ) : (
            <p className="whitespace-pre-wrap text-white/80">{task.description}</p>
          )}
        </Section>

        <Section heading="Progress">
          {editing ? (
            <div>
              <input
                type="range"
                aria-label="Progress"
                min={0}
                max={100}
                step={1}
                value={form.progress}
                onChange={(event) => set({ progress: Math.round(Number(event.target.value)) })}
                className="progress-slider h-2 w-full cursor-pointer appearance-none rounded-full bg-white/10"
              />
              <div className="mt-2 flex justify-between font-mono text-xs text-white/40">
                <span>0%</span>
                <span className="font-bold text-primary">{form.progress}%</span>
                <span>100%</span>
              </div>
            </div>
          ) : (
            <div className="flex items-center gap-4">
              <ProgressTrack progress={task.progress ?? 0} className="h-2 flex-1" />
              <span className="font-mono font-bold text-primary">{task.progress ?? 0}%</span>
            </div>
          )}
        </Section>

        <div className="grid grid-cols-2 gap-6">
          <Section heading="Assignee">
            {task.assignee ? (
              <div className="flex items-center gap-3">
                <img src={task.assignee} alt="" className="h-10 w-10 rounded-full object-cover" />
                <span className="text-sm text-white">Team Member</span>
              </div>
            ) : (
              <div className="flex items-center gap-3">
                <span className="flex h-10 w-10 items-center justify-center rounded-full bg-white/5">
                  <Icon name="person" className="text-white/40" />
                </span>
                <span className="text-sm text-white/40">Unassigned</span>
              </div>
            )}
          </Section>
          <Section heading="Deadline">
            {editing ? (
              <input
                type="date"
                aria-label="Deadline"
                className={fieldLook}
                value={form.deadline}
                onChange={(event) => set({ deadline: event.target.value })}
              />
            ) : (
              <div className="flex items-center gap-2 text-sm text-white">
                <Icon name="schedule" size={18} className="text-primary" />
                {formatDeadlineLong(task.deadline)}
              </div>
            )}
          </Section>
        </div>

        <Section heading="Recent Activity">
          <ul className="space-y-2">
            <ActivityEntry icon="edit" iconClass="text-primary" text="Task updated" when="2 hours ago" />
            <ActivityEntry
              icon="check_circle"
              iconClass="text-green-400"
              text={`Progress updated to ${task.progress ?? 0}%`}
              when="5 hours ago"
            />
          </ul>
        </Section>
      </div>

      <footer className="flex items-center justify-between gap-3 border-t border-white/10 p-6">
        <button
          type="button"
          onClick={() => onDelete(task.id)}
          className="flex items-center gap-2 rounded-lg border border-red-500/20 bg-red-500/10 px-4 py-2 text-sm text-red-400 transition hover:bg-red-500/20"
        >
          <Icon name="delete" size={18} />
          Delete Task
        </button>
        <div className="flex gap-3">
          {editing ? (
            <>
              <button type="button" className={quietButton} onClick={() => setBase(null)}>
                Cancel
              </button>
              <button type="button" onClick={save} className={goldActionButton}>
                <Icon name="save" size={18} />
                Save Changes
              </button>
            </>
          ) : (
            <>
              <button type="button" className={quietButton} onClick={close}>
                Close
              </button>
              <button type="button" onClick={startEditing} className={goldActionButton}>
                <Icon name="edit" size={18} />
                Edit Task
              </button>
            </>
          )}
        </div>
      </footer>
    </ModalLayer>
  );
}

function ActivityEntry({
  icon,
  iconClass,
  text,
  when,
}: {
  icon: string;
  iconClass: string;
  text: string;
  when: string;
}) {
  return (
    <li className="flex items-center gap-3 rounded-lg border border-white/5 bg-white/5 p-3">
      <Icon name={icon} size={18} className={iconClass} />
      <div>
        <p className="text-sm text-white">{text}</p>
        <p className="text-xs text-white/40">{when}</p>
      </div>
    </li>
  );
}
