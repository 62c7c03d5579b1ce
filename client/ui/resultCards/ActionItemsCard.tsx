// Action items taken from a text, with "Create as Tasks" when the caller can create them.
import { recordsOf, type ActionItem } from './cardRecords';
import { EmptyCardBox } from './EmptyCardBox';
import { actionItemBadge, actionItemEdge } from './priorityColours';

type ActionItemsCardProps = { data: unknown; onCreateTasks?: (items: ActionItem[]) => void };

export function ActionItemsCard({ data, onCreateTasks }: ActionItemsCardProps) {
  const items = recordsOf<ActionItem>(data);
  if (items.length === 0) return <EmptyCardBox text="No action items found." />;
  return (
    <div className="mt-3 space-y-2">
      <div className="flex items-center justify-between">
        <h4 className="text-xs font-bold tracking-widest text-primary uppercase">{`Action Items (${items.length})`}</h4>
        {onCreateTasks && (
          <button
            type="button"
            onClick={() => onCreateTasks(items)}
            className="rounded bg-primary/20 px-3 py-1 text-xs text-primary transition hover:bg-primary/30"
          >
            Create as Tasks
          </button>
        )}
      </div>
      {items.map((item, index) => (
        <div
          key={index}
          className={`flex items-center gap-3 rounded-lg border border-l-2 border-white/10 bg-card-row p-3 ${actionItemEdge(item.priority)}`}
        >
          <span aria-hidden="true" className="h-4 w-4 shrink-0 rounded border border-gray-500" />
          <span className="flex-1 text-sm text-gray-200">{item.text}</span>
          {item.priority && (
            <span className={`rounded px-2 py-0.5 text-[10px] font-bold uppercase ${actionItemBadge(item.priority)}`}>
              {item.priority}
            </span>
          )}
        </div>
      ))}
    </div>
  );
}
