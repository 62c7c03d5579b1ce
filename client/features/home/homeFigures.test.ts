import { expect, it } from 'vitest';
import { completionRate, homeFigures } from './homeFigures';
import type { HomeTask } from './homeRecords';

it.each([
  [0, 0, 0],
  [0, 5, 0],
  [1, 8, 13],
  [3, 8, 38],
  [1, 3, 33],
  [2, 3, 67],
  [1, 200, 1],
  [1, 201, 0],
  [7, 7, 100],
])('%i completed of %i is %i %%', (completed, total, rate) => {
  expect(completionRate(completed, total)).toBe(rate);
});

it('counts the figures the board shows: high and urgent together as high priority', () => {
  const task = (status: string, priority: string): HomeTask => ({
    id: status + priority,
    title: 't',
    status,
    priority,
    revision: 1,
  });
  const tasks = [
    task('completed', 'urgent'),
    task('pending', 'high'),
    task('pending', 'low'),
    task('in_progress', 'medium'),
    task('in_progress', 'urgent'),
    task('pending', 'medium'),
    task('pending', 'low'),
    task('pending', 'low'),
  ];
  expect(homeFigures(tasks)).toEqual({ total: 8, completed: 1, pending: 5, highPriority: 3, rate: 13 });
});
