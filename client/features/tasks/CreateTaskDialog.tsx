// The dialog in which a new task is typed: title, description, category, priority and deadline.
import type { ReactNode } from 'react';
import { goldGradientButton, outlineButton } from '../../ui/buttonStyles';
import { Icon } from '../../ui/Icon';
import { ModalLayer } from '../../ui/ModalLayer';

export interface CreateForm {
  title: string;
  description: string;
  category: string;
  priority: 'low' | 'medium' | 'high';
  deadline: string;
}

export const emptyCreateForm: CreateForm = {
  title: '',
  description: '',
  category: '',
  priority: 'medium',
  deadline: '',
};

type CreateTaskDialogProps = {
  form: CreateForm;
  onChange: (form: CreateForm) => void;
  creating: boolean;
  onCreate: () => unknown;
  onCancel: () => void;
  /** A press beside the dialog or Escape: closes and keeps what was typed. */
  onDismiss: () => void;
};

export const fieldLook =
  'w-full rounded-lg border border-white/10 bg-dark-bg px-3 py-2 text-sm text-ink placeholder-white/30 outline-none focus:border-primary/50';

function Field({ label, children }: { label: string; children: ReactNode }) {
  return (
    <label className="block">
      <span className="mb-1 block font-mono text-xs tracking-wider text-white/40 uppercase">{label}</span>
      {children}
    </label>
  );
}

export function CreateTaskDialog({ form, onChange, creating, onCreate, onCancel, onDismiss }: CreateTaskDialogProps) {
  const set = (changes: Partial<CreateForm>) => onChange({ ...form, ...changes });
  return (
    <ModalLayer
      label="Create New Task"
      onDismiss={onDismiss}
      dialogClassName="max-h-[90vh] w-full max-w-lg animate-fade-in-scale overflow-y-auto rounded-2xl border border-white/10 bg-card-bg p-6 shadow-2xl"
    >
      <form
        className="space-y-4"
        onSubmit={(event) => {
          event.preventDefault();
          onCreate();
        }}
      >
        <h2 className="font-serif text-xl text-white sm:text-2xl">Create New Task</h2>
        <Field label="Task Title *">
          <input
            autoFocus
            className={fieldLook}
            placeholder="Enter task title..."
            value={form.title}
            onChange={(event) => set({ title: event.target.value })}
          />
        </Field>
        <Field label="Description">
          <textarea
            rows={3}
            className={`${fieldLook} resize-none`}
            placeholder="Enter task description..."
            value={form.description}
            onChange={(event) => set({ description: event.target.value })}
          />
        </Field>
        <div className="grid grid-cols-2 gap-4">
          <Field label="Category">
            <input
              className={fieldLook}
              placeholder="e.g. BACKEND"
              value={form.category}
              onChange={(event) => set({ category: event.target.value.toUpperCase() })}
            />
          </Field>
          <Field label="Priority">
            <select
              className={fieldLook}
              value={form.priority}
              onChange={(event) => set({ priority: event.target.value as CreateForm['priority'] })}
            >
              <option value="low">Low</option>
              <option value="medium">Medium</option>
              <option value="high">High</option>
            </select>
          </Field>
        </div>
        <Field label="Deadline">
          <input
            type="date"
            className={fieldLook}
            value={form.deadline}
            onChange={(event) => set({ deadline: event.target.value })}
          />
        </Field>
        <div className="flex gap-3 pt-2">
          <button type="button" className={`${outlineButton} flex-1 py-2.5 text-sm`} onClick={onCancel}>
            Cancel
          </button>
          <button
            type="submit"
            disabled={creating}
            className={`${goldGradientButton} flex flex-1 items-center justify-center gap-2 py-2.5 text-sm font-bold`}
          >
            <Icon name="add" size={18} />
            {creating ? 'Saving...' : 'Create Task'}
          </button>
        </div>
      </form>
    </ModalLayer>
  );
}
