import { describe, expect, it } from 'vitest';
import type { HomeTask } from './homeRecords';
import { timelineItems } from './upcomingTimeline';

// Noon on Tuesday Nov 10 2026, local time.
const now = new Date(2026, 10, 10, 12);

let made = 0;
function task(fields: Partial<HomeTask>): HomeTask {
  made += 1;
  return { id: `t${made}`, title: `Task ${made}`, priority: 'medium', status: 'pending', revision: 1, ...fields };
}

const view = (tasks: HomeTask[]) =>
  timelineItems(tasks, now).map(({ label, title, highlighted, icon, badge }) => [
    label,
    title,
    highlighted,
    icon,
    badge,
  ]);

describe('timelineItems', () => {
  it.each([
    ['a bare date today', '2026-11-10', 'Today', true],
    ['a date-time late today', new Date(2026, 10, 10, 23, 30).toISOString(), 'Today', true],
    ['tomorrow', '2026-11-11', 'Tomorrow', false],
    ['a later day', '2026-11-12', 'Nov 12', false],
    ['an overdue day', '2026-11-03', 'Nov 3', false],
    ['next year', '2027-01-05', 'Jan 5', false],
  ])('labels %s as %s', (_, due, label, highlighted) => {
    expect(view([task({ title: 'A', due_date: due })])).toEqual([[label, 'A', highlighted, 'task_alt', null]]);
  });

  it('lists the five earliest open deadlines, completed tasks never', () => {
    const tasks = [
      task({ title: 'later', due_date: '2026-11-16', priority: 'urgent' }),
      task({ title: 'done', due_date: '2026-11-09', status: 'completed' }),
      task({ title: 'undated' }),
      task({ title: 'overdue', due_date: '2026-11-08', status: 'in_progress', priority: 'high' }),
      task({ title: 'd12', due_date: '2026-11-12' }),
      task({ title: 'd11', due_date: '2026-11-11' }),
      task({ title: 'd13', due_date: '2026-11-13' }),
      task({ title: 'd14', due_date: '2026-11-14' }),
    ];
    expect(view(tasks)).toEqual([
      ['Nov 8', 'overdue', false, 'priority_high', 'high'],
      ['Tomorrow', 'd11', false, 'task_alt', null],
      ['Nov 12', 'd12', false, 'task_alt', null],
      ['Nov 13', 'd13', false, 'task_alt', null],
      ['Nov 14', 'd14', false, 'task_alt', null],
    ]);
  });

  it('falls back to the first three pending tasks, then to nothing', () => {
    const undated = [
      task({ title: 'p1', priority: 'urgent', description: '' }),
      task({ title: 'busy', status: 'in_progress' }),
      task({ title: 'p2', description: 'Call first' }),
      task({ title: 'p3' }),
      task({ title: 'p4' }),
      task({ title: 'old', status: 'completed', due_date: '2026-11-01' }),
    ];
    expect(view(undated)).toEqual([
      ['Pending', 'p1', false, 'task_alt', 'urgent'],
      ['Pending', 'p2', false, 'task_alt', null],
      ['Pending', 'p3', false, 'task_alt', null],
    ]);
    expect(timelineItems(undated, now).map((item) => item.description)).toEqual([
      'No description',
      'Call first',
      'No description',
    ]);
    expect(timelineItems([task({ status: 'in_progress' })], now)).toEqual([]);
  });
});
