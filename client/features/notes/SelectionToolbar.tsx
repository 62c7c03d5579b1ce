// The pill that floats above a selection in the content field: bold, italic, code and "AI Refine".
import { Icon } from '../../ui/Icon';
import type { Mark } from './editorText';

type Props = {
  top: number;
  left: number;
  onFormat: (mark: Mark) => void;
  onRefine: () => void;
};

const BUTTONS: { mark: Mark; glyph: string; hint: string; label: string }[] = [
  { mark: 'bold', glyph: 'format_bold', hint: 'Bold (Markdown: **text**)', label: 'Bold' },
  { mark: 'italic', glyph: 'format_italic', hint: 'Italic (Markdown: *text*)', label: 'Italic' },
  { mark: 'code', glyph: 'code', hint: 'Code (Markdown: `text`)', label: 'Code' },
];

export function SelectionToolbar({ top, left, onFormat, onRefine }: Props) {
  return (
    <div
      role="toolbar"
      aria-label="Format selection"
      className="fixed z-40 flex w-max -translate-x-1/2 items-center gap-1 rounded-full border border-white/10 bg-pill/90 px-2 py-1 backdrop-blur"
      style={{ top, left }}
      // Keeps the field's selection while a button is pressed.
      onMouseDown={(e) => e.preventDefault()}
    >
      {BUTTONS.map((b) => (
        <button
          key={b.mark}
          type="button"
          title={b.hint}
          aria-label={b.label}
          className="flex size-8 items-center justify-center rounded-full text-ink hover:bg-white/10"
          onClick={() => onFormat(b.mark)}
        >
          <Icon name={b.glyph} size={18} />
        </button>
      ))}
      <span className="mx-1 h-5 w-px bg-white/10" />
      <button
        type="button"
        onClick={onRefine}
        className="flex items-center gap-1 rounded-full bg-primary px-3 py-1 text-xs font-bold text-white shadow-primary-glow"
      >
        <Icon name="auto_awesome" size={16} />
        AI Refine
      </button>
    </div>
  );
}
