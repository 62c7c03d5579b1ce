// Tasks with a due date, earliest calendar day first; tasks due on the same day keep their list order.
import { deadlineDay } from '../../ui/deadlineFormat';
import type { HomeTask } from './homeRecords';

export function byDueDate(tasks: HomeTask[]): HomeTask[] {
  const dated = tasks.filter((task) => task.due_date);
  // A due date that is no date at all sorts last rather than breaking the order of the rest.
  const dayOf = (task: HomeTask) => deadlineDay(task.due_date!)?.getTime() ?? Number.POSITIVE_INFINITY;
  // Compared rather than subtracted: two undated tasks would give Infinity - Infinity, which is no order.
  return dated.sort((a, b) => {
    const [dayA, dayB] = [dayOf(a), dayOf(b)];
    return dayA === dayB ? 0 : dayA < dayB ? -1 : 1;
  });
}
