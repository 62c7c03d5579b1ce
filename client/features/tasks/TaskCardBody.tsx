// What a task card shows: category, priority, title, description, progress, assignee and deadline.
import { memo } from 'react';
import { Icon } from '../../ui/Icon';
import { formatDeadlineShort } from '../../ui/deadlineFormat';
import { PriorityBadge } from './PriorityBadge';
import { ProgressTrack } from './ProgressTrack';
import type { BoardTask } from './taskRecords';

export const TaskCardBody = memo(function TaskCardBody({ task }: { task: BoardTask }) {
  const deadline = formatDeadlineShort(task.deadline);
  return (
    <>
      {task.image && <img src={task.image} alt="" className="mb-3 h-32 w-full rounded-lg object-cover" />}
      <div className="mb-2 flex items-center justify-between gap-2">
        <span className="truncate font-mono text-[10px] tracking-widest text-white/40 uppercase">{task.category}</span>
        <PriorityBadge priority={task.priority} className="px-2 py-0.5 text-[10px]" />
      </div>
      <h3 className="mb-1 text-sm font-medium text-white transition-colors group-hover:text-primary">{task.title}</h3>
      <p className="mb-3 text-xs leading-relaxed text-white/50">{task.description}</p>
      <div className="mb-3">
        <div className="mb-1 flex justify-between font-mono text-[10px]">
          <span className="text-white/40">Progress</span>
          <span className="font-bold text-primary">{task.progress}%</span>
        </div>
        <ProgressTrack progress={task.progress} className="h-1.5" />
      </div>
      <div className="flex items-center justify-between border-t border-white/5 pt-3">
        {task.assignee ? (
          <img src={task.assignee} alt="" className="h-6 w-6 rounded-full object-cover" />
        ) : (
          <span className="flex h-6 w-6 items-center justify-center rounded-full border border-white/10 bg-white/5">
            <Icon name="person" size={14} className="text-white/40" />
          </span>
        )}
        {deadline && (
          <span className="flex items-center gap-1 font-mono text-[10px] text-white/40">
            <Icon name="schedule" size={12} />
            {deadline}
          </span>
        )}
      </div>
    </>
  );
});

/** The surface of a card; `isActive` draws the border gold. */
export function cardSurface(isActive: boolean): string {
  return `group block w-full rounded-xl border bg-card-bg p-4 text-left ${isActive ? 'border-primary/30' : 'border-white/10'}`;
}
