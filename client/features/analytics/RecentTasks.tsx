// "Recent Tasks": the first five tasks as the service listed them, with status and priority.
import { Icon } from '../../ui/Icon';
import { descriptionLine } from './analyticsFigures';
import { AnalyticsPanel } from './AnalyticsPanel';
import type { AnalyticsTask } from './analyticsRecords';

function statusIcon(status: string) {
  if (status === 'completed') return { name: 'check_circle', colour: 'text-[#4ade80]' };
  if (status === 'in_progress') return { name: 'pending', colour: 'text-[#60a5fa]' };
  return { name: 'radio_button_unchecked', colour: 'text-[#9ca3af]' };
}

function priorityLook(priority: string): string {
  if (priority === 'high' || priority === 'urgent') return 'bg-[#f87171]/10 text-[#f87171]';
  if (priority === 'medium') return 'bg-[#facc15]/10 text-[#facc15]';
  return 'bg-[#4ade80]/10 text-[#4ade80]';
}

export function RecentTasks({ tasks }: { tasks: AnalyticsTask[] }) {
  return (
    <AnalyticsPanel title="Recent Tasks" className="lg:col-span-2">
      {tasks.length === 0 ? (
        <p className="py-8 text-center text-sm text-white/40">No tasks yet. Create your first task to see analytics.</p>
      ) : (
        <ul className="space-y-3">
          {tasks.map((task) => {
            const icon = statusIcon(task.status);
            return (
              <li
                key={task.id}
                className="flex items-center gap-3 rounded-lg bg-white/5 p-3 transition-colors hover:bg-white/10"
              >
                <Icon name={icon.name} size={20} className={`shrink-0 ${icon.colour}`} />
                <div className="min-w-0 flex-1">
                  <p className="truncate text-sm text-white">{task.title}</p>
                  <p className="truncate text-xs text-white/40">{descriptionLine(task)}</p>
                </div>
                <span
                  className={`shrink-0 rounded px-2 py-0.5 font-mono text-[10px] uppercase ${priorityLook(task.priority)}`}
                >
                  {String(task.priority)}
                </span>
              </li>
            );
          })}
        </ul>
      )}
    </AnalyticsPanel>
  );
}
