// The form in which a document is added ("Add New Document") or changed ("Edit Document").
import type { ReactNode } from 'react';
import { ModalLayer } from '../../ui/ModalLayer';
import type { DocumentForm } from './knowledgeRecords';

const typeChoices = [
  { value: 'markdown', name: 'Markdown' },
  { value: 'text', name: 'Text' },
  { value: 'code', name: 'Code' },
];

const fieldLook =
  'w-full rounded-lg border border-white/10 bg-dark-bg px-3 py-2 text-sm text-ink placeholder-white/30 outline-none focus:border-primary/50';

function Field({ label, children }: { label: string; children: ReactNode }) {
  return (
    <label className="block">
      <span className="mb-1 block text-sm text-white/60">{label}</span>
      {children}
    </label>
  );
}

type Props = {
  heading: 'Add New Document' | 'Edit Document';
  form: DocumentForm;
  /** Shown above the fields: why the form is back. */
  notice?: string;
  onChange: (form: DocumentForm) => void;
  busy: boolean;
  onSubmit: () => void;
  onCancel: () => void;
};

export function DocumentFormDialog({ heading, form, notice, onChange, busy, onSubmit, onCancel }: Props) {
  const set = (changes: Partial<DocumentForm>) => onChange({ ...form, ...changes });
  const adding = heading === 'Add New Document';
  // A document of a type the form does not offer (pdf, url) keeps it through an edit.
  const choices = typeChoices.some((choice) => choice.value === form.type)
    ? typeChoices
    : [...typeChoices, { value: form.type, name: form.type.charAt(0).toUpperCase() + form.type.slice(1) }];
  return (
    <ModalLayer
      label={heading}
      onDismiss={onCancel}
      dismissOnBackdrop={false}
      layerClassName="animate-fade-in"
      dialogClassName="max-h-[90vh] w-full max-w-2xl animate-fade-in-scale overflow-y-auto rounded-2xl border border-white/10 bg-card-bg p-6 shadow-2xl"
    >
      <form
        className="space-y-4"
        onSubmit={(event) => {
          event.preventDefault();
          if (!busy && form.title && form.content) onSubmit();
        }}
      >
        <h2 className="font-display text-xl font-bold text-white">{heading}</h2>
        {notice && (
          <p role="status" className="rounded-lg border border-primary/30 bg-primary/10 p-3 text-sm text-ink">
            {notice}
          </p>
        )}
        <Field label="Title">
          <input autoFocus className={fieldLook} value={form.title} onChange={(e) => set({ title: e.target.value })} />
        </Field>
        <div className="grid grid-cols-2 gap-4">
          <Field label="Type">
            <select className={fieldLook} value={form.type} onChange={(e) => set({ type: e.target.value })}>
              {choices.map((choice) => (
                <option key={choice.value} value={choice.value}>
                  {choice.name}
                </option>
              ))}
            </select>
          </Field>
          <Field label="Category">
            <input className={fieldLook} value={form.category} onChange={(e) => set({ category: e.target.value })} />
          </Field>
        </div>
        <Field label="Content">
          <textarea
            className={`${fieldLook} h-32 resize-none`}
            value={form.content}
            onChange={(e) => set({ content: e.target.value })}
          />
        </Field>
        <Field label="Tags (comma separated)">
          <input className={fieldLook} value={form.tags} onChange={(e) => set({ tags: e.target.value })} />
        </Field>
        <div className="flex justify-end gap-3 pt-2">
          <button
            type="button"
            onClick={onCancel}
            className="rounded-lg px-4 py-2 text-sm text-white/60 transition-colors hover:bg-white/5 hover:text-white"
          >
            Cancel
          </button>
          <button
            type="submit"
            disabled={busy || !form.title || !form.content}
            className="rounded-lg bg-primary px-4 py-2 text-sm font-bold text-black transition-colors hover:bg-primary-hover disabled:cursor-not-allowed disabled:opacity-50"
          >
            {adding ? (busy ? 'Adding...' : 'Add Document') : busy ? 'Saving...' : 'Save Changes'}
          </button>
        </div>
      </form>
    </ModalLayer>
  );
}
