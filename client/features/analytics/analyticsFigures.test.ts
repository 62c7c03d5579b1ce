import { describe, expect, it } from 'vitest';
import { analyticsFigures, barHeights, descriptionLine, ringArcs, taskStats } from './analyticsFigures';
import type { AnalyticsTask, ColumnStat, TaskSummary } from './analyticsRecords';

let next = 0;
function task(status: string, priority: string, changes: Partial<AnalyticsTask> = {}): AnalyticsTask {
  return { id: `t${next++}`, title: 'T', column_id: 'c1', status, priority, ...changes };
}

function summary(changes: Partial<TaskSummary>): TaskSummary {
  return { total: 0, by_status: {}, by_priority: {}, columns: [], recent: [], ...changes };
}

describe('taskStats and the figures', () => {
  it('takes each status and priority, urgent with high, unknown values in the total only', () => {
    const counts = summary({
      total: 7,
      by_status: { completed: 1, pending: 2, in_progress: 3, blocked: 1 },
      by_priority: { urgent: 1, high: 2, low: 3, someday: 1 },
    });
    expect(taskStats(counts)).toEqual({
      total: 7,
      completed: 1,
      inProgress: 3,
      pending: 2,
      highPriority: 3,
      mediumPriority: 0,
      lowPriority: 3,
    });
  });

  it.each([
    [1, 8, 13],
    [2, 3, 67],
    [1, 3, 33],
    [0, 0, 0],
  ])('%i completed of %i tasks is a rate of %i %%', (completed, total, rate) => {
    expect(analyticsFigures(summary({ total, by_status: { completed } }), 0, 0).rate).toBe(rate);
  });

  it('keeps the columns in the service order with their counts, cycling five colours', () => {
    const columns = ['a', 'b', 'c', 'd', 'e', 'f'].map((id, index) => ({
      id,
      name: id.toUpperCase(),
      count: index === 1 ? 2 : index === 5 ? 1 : 0,
    }));
    const figures = analyticsFigures(summary({ total: 4, columns }), 3, 1);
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

  it('takes the first five tasks as the service listed them for the recent list, unsorted', () => {
    const recent = ['e', 'a', 'd', 'b', 'c', 'f'].map((title) => task('pending', 'low', { title }));
    expect(analyticsFigures(summary({ recent }), 0, 0).recent.map((t) => t.title)).toEqual(['e', 'a', 'd', 'b', 'c']);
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
    const stats = taskStats(summary({ total: 5, by_status: { completed: 2, in_progress: 1, pending: 1, on_hold: 1 } }));
    expect(ringArcs(stats)).toEqual([
      { colour: '#22c55e', dash: `${(2 / 5) * 251} 251`, offset: 0 },
      { colour: '#3b82f6', dash: `${(1 / 5) * 251} 251`, offset: -(2 / 5) * 251 },
      { colour: '#6b7280', dash: `${(1 / 5) * 251} 251`, offset: -(3 / 5) * 251 },
    ]);
  });

  it('draws no arc without tasks', () => {
    expect(ringArcs(taskStats(summary({})))).toEqual([]);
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
