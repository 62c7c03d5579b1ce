import { afterEach, describe, expect, it, vi } from 'vitest';
import { fakeFetch, jsonResponse } from '../../testing/fakeFetch';
import { taskListPath, tasksService } from './tasksService';

afterEach(() => vi.unstubAllGlobals());

describe('the listing query', () => {
  it.each([
    [undefined, '/api/tasks'],
    [{}, '/api/tasks'],
    [{ search: 'a b' }, '/api/tasks?search=a+b'],
    [{ priority: 'high', status: 'pending' }, '/api/tasks?status=pending&priority=high'],
    [
      { search: 'x&y', priority: 'low', status: '', column_id: 'c 1' },
      '/api/tasks?column_id=c+1&priority=low&search=x%26y',
    ],
  ])('%j asks for %s', (filter, path) => {
    expect(taskListPath(filter)).toBe(path);
  });
});

it('yields the tasks member and fails on an answer without one', async () => {
  const answers = [{ tasks: [{ id: '1' }], total: 1 }, { items: [] }];
  fakeFetch(() => jsonResponse(200, answers.shift()));
  expect(await tasksService.getTasks()).toEqual([{ id: '1' }]);
  await expect(tasksService.getTasks()).rejects.toThrow();
});
