// The three mode buttons of the editor; the current one is gold.
import { Icon } from '../../ui/Icon';

export type ViewMode = 'edit' | 'preview' | 'split';

const MODES: { mode: ViewMode; label: string; glyph: string }[] = [
  { mode: 'edit', label: 'Edit', glyph: 'edit' },
  { mode: 'preview', label: 'Preview', glyph: 'visibility' },
  { mode: 'split', label: 'Split', glyph: 'splitscreen' },
];

export function ViewModeSelector({ mode, onChange }: { mode: ViewMode; onChange: (mode: ViewMode) => void }) {
  return (
    <div className="mb-6 flex gap-2">
      {MODES.map((m) => (
        <button
          key={m.mode}
          type="button"
          aria-pressed={mode === m.mode}
          onClick={() => onChange(m.mode)}
          className={`flex items-center gap-1 rounded-md px-3 py-1 text-xs font-medium transition ${
            mode === m.mode ? 'bg-primary text-black' : 'bg-white/5 text-mist hover:text-white'
          }`}
        >
          <Icon name={m.glyph} size={16} />
          {m.label}
        </button>
      ))}
    </div>
  );
}
