// The assistant's list of tasks, grouped by column or status; a row opens its task.
import { Icon } from '../Icon';
import { recordsOf, type TaskResult } from './cardRecords';
import { EmptyCardBox } from './EmptyCardBox';
import { taskBadge } from './priorityColours';

/** Groups in the order of their first tasks; tasks keep their order within a group. */
export function groupTasks(tasks: TaskResult[]): [string, TaskResult[]][] {
  const groups = new Map<string, TaskResult[]>();
  for (const task of tasks) {
    const name = task.column_name || task.status || 'Other';
    groups.set(name, [...(groups.get(name) ?? []), task]);
  }
  return [...groups];
}

export function TaskListCard({ data, onOpenTask }: { data: unknown; onOpenTask?: (id: string) => void }) {
  const tasks = recordsOf<TaskResult>(data);
  if (tasks.length === 0) return <EmptyCardBox text="No tasks found." />;
  return (
    <div className="mt-3 space-y-4">
      {groupTasks(tasks).map(([name, group]) => (
        <section key={name}>
          <h4 className="mb-2 text-xs font-bold tracking-widest text-primary uppercase">{name}</h4>
          <div className="space-y-2">
            {group.map((task, index) => {
              const badge = taskBadge(task.priority);
              return (
                <button
                  type="button"
                  key={task.id ?? index}
                  onClick={() => onOpenTask?.(task.id)}
                  className="group block w-full cursor-pointer rounded-lg border border-white/10 bg-card-row p-3 text-left transition hover:border-primary/50"
                >
                  <div className="flex items-start justify-between gap-3">
                    <div className="min-w-0">
                      <p className="truncate text-sm text-white group-hover:text-primary">{task.title}</p>
                      {task.description && <p className="line-clamp-2 text-xs text-gray-400">{task.description}</p>}
                    </div>
                    <span
                      className={`shrink-0 rounded px-2 py-0.5 text-[10px] font-bold text-white uppercase ${badge.look}`}
                    >
                      {badge.label}
                    </span>
                  </div>
                  {task.due_date && (
                    <p className="mt-2 flex items-center gap-1 text-xs text-gray-400">
                      <Icon name="calendar_today" size={12} />
                      {new Date(task.due_date).toLocaleDateString()}
                    </p>
                  )}
                </button>
              );
            })}
          </div>
        </section>
      ))}
    </div>
  );
}
