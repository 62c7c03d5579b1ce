// One note of the library grid: badge, date, title and the start of the body as plain text.
import { Icon } from '../../ui/Icon';
import type { NoteItem } from './noteRecords';

export function NoteCard({ note, onOpen }: { note: NoteItem; onOpen: () => void }) {
  return (
    <button
      type="button"
      onClick={onOpen}
      className="group flex flex-col rounded-xl border border-white/5 bg-white/2 p-5 text-left transition hover:border-primary/30 hover:bg-white/4"
    >
      <div className="mb-3 flex items-center justify-between">
        <span className="rounded border border-white/10 bg-white/5 px-2 py-0.5 font-mono text-xs text-mist uppercase">
          {note.type}
        </span>
        <span className="text-xs text-quiet">{note.date}</span>
      </div>
      <h3 className="mb-2 font-display text-xl text-white transition group-hover:text-primary">{note.title}</h3>
      <p className="mb-4 line-clamp-3 flex-1 text-sm whitespace-pre-line text-mist">{note.content}</p>
      <div className="flex items-center gap-2 text-xs text-soft">
        <Icon name="smart_toy" size={16} className="text-primary" />
        AI Summary Ready
        <span className="ml-auto flex size-7 items-center justify-center rounded-full bg-white/5 opacity-0 transition group-hover:opacity-100">
          <Icon name="arrow_forward" size={16} />
        </span>
      </div>
    </button>
  );
}

export function CreateNoteTile({ onCreate }: { onCreate: () => void }) {
  return (
    <button
      type="button"
      onClick={onCreate}
      className="group flex min-h-50 flex-col items-center justify-center gap-3 rounded-xl border border-dashed border-white/10 p-5 transition hover:border-primary md:min-h-60"
    >
      <span className="flex size-12 items-center justify-center rounded-full bg-white/5 text-primary transition group-hover:scale-110">
        <Icon name="add" />
      </span>
      <span className="font-display text-white">Create New Document</span>
      <span className="text-xs text-soft">Start from scratch or use AI template</span>
    </button>
  );
}
