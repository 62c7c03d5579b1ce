// What the library shows while files are dragged over it: a gold outline and the line saying what a drop does.
import { Icon } from '../../ui/Icon';

export function DropHint() {
  return (
    <div
      aria-hidden="true"
      className="pointer-events-none absolute inset-2 z-20 flex animate-fade-in flex-col items-center justify-center gap-3 rounded-xl border-2 border-dashed border-primary/70 bg-dark-bg/80 backdrop-blur-sm"
    >
      <span className="flex size-14 items-center justify-center rounded-full bg-primary/10 text-primary">
        <Icon name="upload_file" size={28} />
      </span>
      <p className="font-medium text-white">Drop files to add them to the library</p>
      <p className="text-sm text-white/40">Markdown, text, code or PDF, up to 20 MB each</p>
    </div>
  );
}
