// The assistant's list of notes; a note opens itself.
import { Icon } from '../Icon';
import { recordsOf, type NoteResult } from './cardRecords';
import { EmptyCardBox } from './EmptyCardBox';

export function NoteListCard({ data, onOpenNote }: { data: unknown; onOpenNote?: (id: string) => void }) {
  const notes = recordsOf<NoteResult>(data);
  if (notes.length === 0) return <EmptyCardBox text="No notes found." />;
  return (
    <div className="mt-3 grid grid-cols-1 gap-2 md:grid-cols-2">
      {notes.map((note, index) => (
        <button
          type="button"
          key={note.id ?? index}
          onClick={() => onOpenNote?.(note.id)}
          className="group flex cursor-pointer gap-3 rounded-lg border border-white/10 bg-card-row p-3 text-left transition hover:border-primary/50"
        >
          <Icon name="description" size={18} className="text-primary" />
          <div className="min-w-0 flex-1">
            <p className="truncate text-sm text-white group-hover:text-primary">{note.title}</p>
            {note.content && <p className="line-clamp-2 text-xs text-gray-400">{`${note.content.slice(0, 100)}...`}</p>}
            {note.collection_name && (
              <span className="mt-1 inline-block rounded bg-white/10 px-2 py-0.5 text-[10px] text-gray-400">
                {note.collection_name}
              </span>
            )}
          </div>
        </button>
      ))}
    </div>
  );
}
