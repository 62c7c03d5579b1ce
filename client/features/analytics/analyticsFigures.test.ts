import { describe, expect, it } from 'vitest';
import { analyticsFigures, barHeights, descriptionLine, ringArcs, taskStats } from './analyticsFigures';
import type { AnalyticsTask, ColumnStat } from './analyticsRecords';

let next = 0;
function task(status: string, priority: string, changes: Partial<AnalyticsTask> = {}): AnalyticsTask {
  return { id: `t${next++}`, title: 'T', column_id: 'c1', status, priority, ...changes };
}

describe('taskStats and the figures', () => {
  it('counts each status and priority, urgent with high, unknown values in the total only', () => {
    const tasks = [
      task('completed', 'urgent'),
      task('pending', 'high'),
      task('in_progress', 'low'),
      task('blocked', 'someday'),
    ];
    expect(taskStats(tasks)).toEqual({
      total: 4,
      completed: 1,
      inProgress: 1,
      pending: 1,
      highPriority: 2,
      mediumPriority: 0,
      lowPriority: 1,
    });
  });

  it.each([
    [1, 8, 13],
    [2, 3, 67],
    [1, 3, 33],
    [0, 0, 0],
  ])('%i completed of %i tasks is a rate of %i %%', (completed, total, rate) => {
    const tasks = Array.from({ length: total }, (_, i) => task(i < completed ? 'completed' : 'pending', 'low'));
    expect(analyticsFigures(tasks, [], 0, 0).rate).toBe(rate);
  });

  it('counts tasks per listed column in the service order, cycling five colours; strays count nowhere', () => {
    const columns = ['a', 'b', 'c', 'd', 'e', 'f'].map((id) => ({ id, name: id.toUpperCase() }));
    const tasks = [task('pending', 'low', { column_id: 'b' }), task('pending', 'low', { column_id: 'b' })];
    tasks.push(task('pending', 'low', { column_id: 'gone' }), task('pending', 'low', { column_id: 'f' }));
    const figures = analyticsFigures(tasks, columns, 3, 1);
    expect(figures.columns.map((c) => [c.name, c.count, c.color])).toEqual([
      ['A', 0, '#3b82f6'],
      ['B', 2, '#a855f7'],
      ['C', 0, '#22c55e'],
      ['D', 0, '#daad2f'],
      ['E', 0, '#ef4444'],
      ['F', 1, '#3b82f6'],
    ]);
    expect(figures.stats.total).toBe(4);
  });

  it('takes the first five tasks as listed for the recent list, unsorted', () => {
    const tasks = ['e', 'a', 'd', 'b', 'c', 'f'].map((title) => task('pending', 'low', { title }));
    expect(analyticsFigures(tasks, [], 0, 0).recent.map((t) => t.title)).toEqual(['e', 'a', 'd', 'b', 'c']);
  });
});

it.each([
  [
    [0, 2, 4],
    [30, 75, 150],
  ],
  [
    [0, 0],
    [30, 30],
  ],
  [
    [1, 100],
    [30, 150],
  ],
  [[7], [150]],
])('counts %j give bars of %j px', (counts, heights) => {
  const columns: ColumnStat[] = counts.map((count) => ({ name: 'c', count, color: '#fff' }));
  expect(barHeights(columns)).toEqual(heights);
});

describe('ringArcs', () => {
  it('lays the three arcs end to end on a ring of length 251', () => {
    const stats = taskStats([
      task('completed', 'low'),
      task('completed', 'low'),
      task('in_progress', 'low'),
      task('pending', 'low'),
      task('on_hold', 'low'),
    ]);
    expect(ringArcs(stats)).toEqual([
      { colour: '#22c55e', dash: `${(2 / 5) * 251} 251`, offset: 0 },
      { colour: '#3b82f6', dash: `${(1 / 5) * 251} 251`, offset: -(2 / 5) * 251 },
      { colour: '#6b7280', dash: `${(1 / 5) * 251} 251`, offset: -(3 / 5) * 251 },
    ]);
  });

  it('draws no arc without tasks', () => {
    expect(ringArcs(taskStats([]))).toEqual([]);
  });
});

it.each([
  [undefined, 'No description'],
  ['', 'No description'],
  [null, 'No description'],
  ['short', 'short'],
  ['x'.repeat(60), 'x'.repeat(50)],
])('description %j shows as %j', (description, line) => {
  expect(descriptionLine(task('pending', 'low', { description }))).toBe(line);
});
