// The action items of the assistant's answer, with the button that turns them all into tasks.
import type { ActionItem } from './noteTasks';

const EDGE: Record<string, string> = {
  high: 'border-l-red-500',
  medium: 'border-l-orange-500',
  low: 'border-l-blue-500',
};
const BADGE: Record<string, string> = {
  high: 'bg-red-500/20 text-red-400',
  medium: 'bg-orange-500/20 text-orange-400',
  low: 'bg-blue-500/20 text-blue-400',
};

export function ActionItemsList({ items, onCreateTasks }: { items: ActionItem[]; onCreateTasks: () => void }) {
  return (
    <div className="mt-3">
      <div className="mb-2 flex items-center justify-between">
        <span className="text-xs font-bold tracking-wider text-primary uppercase">Action Items ({items.length})</span>
        <button
          type="button"
          onClick={onCreateTasks}
          className="rounded bg-primary/20 px-2 py-1 text-xs text-primary hover:bg-primary/30"
        >
          Create as Tasks
        </button>
      </div>
      <ul className="space-y-2">
        {items.map((item, index) => (
          <li
            key={index}
            className={`flex items-center gap-3 rounded-lg border border-white/10 border-l-2 bg-field p-3 ${EDGE[item.priority ?? 'medium']}`}
          >
            <span className="size-4 shrink-0 rounded border border-white/30" />
            <span className="flex-1 text-sm text-gray-200">{item.text}</span>
            {item.priority && (
              <span className={`rounded px-1.5 py-0.5 text-[10px] font-bold uppercase ${BADGE[item.priority]}`}>
                {item.priority}
              </span>
            )}
          </li>
        ))}
      </ul>
    </div>
  );
}
