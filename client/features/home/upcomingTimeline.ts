// The rows of the "Upcoming Tasks" timeline: the next five open deadlines, or else the first
// three pending tasks.
import { formatDeadlineShort } from '../../ui/deadlineFormat';
import { byDueDate } from './dueOrder';
import { isHighPriority, type HomeTask } from './homeRecords';

export interface TimelineItem {
  id: string;
  /** "Today", "Tomorrow", "Nov 12" (overdue days too), or "Pending". */
  label: string;
  title: string;
  description: string;
  icon: 'priority_high' | 'task_alt';
  highlighted: boolean;
  /** The priority word for a high-priority task, else null. */
  badge: string | null;
}

function itemOf(task: HomeTask, label: string, icon: TimelineItem['icon']): TimelineItem {
  return {
    id: task.id,
    label,
    title: task.title,
    description: task.description || 'No description',
    icon,
    highlighted: label === 'Today',
    badge: isHighPriority(task) ? task.priority : null,
  };
}

export function timelineItems(tasks: HomeTask[], now = new Date()): TimelineItem[] {
  const upcoming = byDueDate(tasks.filter((task) => task.status !== 'completed')).slice(0, 5);
  if (upcoming.length > 0) {
    return upcoming.map((task) =>
      itemOf(task, formatDeadlineShort(task.due_date!, now)!, isHighPriority(task) ? 'priority_high' : 'task_alt'),
    );
  }
  return tasks
    .filter((task) => task.status === 'pending')
    .slice(0, 3)
    .map((task) => itemOf(task, 'Pending', 'task_alt'));
}
