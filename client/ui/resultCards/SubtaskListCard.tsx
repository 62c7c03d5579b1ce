// Suggested subtasks with "Add All {count} Tasks" and a per-row add, when the caller can create them.
import { Icon } from '../Icon';
import { recordsOf, twoDigits, type SubtaskSuggestion } from './cardRecords';
import { EmptyCardBox } from './EmptyCardBox';
import { subtaskBadge } from './priorityColours';

type SubtaskListCardProps = {
  data: unknown;
  onCreateAll?: (subtasks: SubtaskSuggestion[]) => void;
  onCreateOne?: (subtask: SubtaskSuggestion) => void;
  adding?: boolean;
};

export function SubtaskListCard({ data, onCreateAll, onCreateOne, adding = false }: SubtaskListCardProps) {
  const subtasks = recordsOf<SubtaskSuggestion>(data);
  if (subtasks.length === 0) return <EmptyCardBox text="No subtasks generated." compact />;
  return (
    <div className="mt-2 space-y-2">
      <h4 className="text-[10px] font-bold tracking-widest text-primary uppercase">{`Suggested Subtasks (${subtasks.length})`}</h4>
      {onCreateAll && (
        <button
          type="button"
          disabled={adding}
          onClick={() => onCreateAll(subtasks)}
          className="flex w-full items-center justify-center gap-2 rounded-lg bg-primary py-2 text-[11px] font-bold text-black shadow-lg transition hover:bg-primary-hover disabled:opacity-50"
        >
          {adding ? (
            <>
              <span className="h-3 w-3 animate-spin rounded-full border-2 border-black border-t-transparent" />
              Adding...
            </>
          ) : (
            <>
              <Icon name="add_circle" size={16} />
              {`Add All ${subtasks.length} Tasks`}
            </>
          )}
        </button>
      )}
      <ol className="max-h-[400px] space-y-2 overflow-y-auto">
        {subtasks.map((subtask, index) => (
          <li
            key={index}
            className="group flex gap-3 rounded-lg border border-white/10 bg-card-row p-2.5 transition hover:border-primary/30"
          >
            <span className="font-mono text-xs text-primary/60">{twoDigits(index + 1)}</span>
            <div className="min-w-0 flex-1">
              <div className="flex items-start justify-between gap-2">
                <span className="text-xs text-white">{subtask.title}</span>
                <span className="flex shrink-0 items-center gap-1">
                  <span
                    className={`rounded px-1.5 py-0.5 text-[8px] font-bold uppercase ${subtaskBadge(subtask.priority)}`}
                  >
                    {subtask.priority}
                  </span>
                  {onCreateOne && (
                    <button
                      type="button"
                      title="Add this task"
                      aria-label={`Add this task: ${subtask.title}`}
                      onClick={() => onCreateOne(subtask)}
                      className="flex h-5 w-5 items-center justify-center rounded bg-primary text-black opacity-0 transition group-hover:opacity-100 focus-visible:opacity-100"
                    >
                      <Icon name="add" size={14} />
                    </button>
                  )}
                </span>
              </div>
              {subtask.description && (
                <p className="mt-0.5 line-clamp-2 text-[10px] text-gray-500">{subtask.description}</p>
              )}
            </div>
          </li>
        ))}
      </ol>
    </div>
  );
}
