import { afterEach, expect, it, vi } from 'vitest';
import { deferred, fakeService, jsonResponse } from '../../testing/fakeFetch';
import { sentBodies } from '../../testing/renderApp';
import { loadBoard } from './loadBoard';
import type { Column } from './taskRecords';

afterEach(() => vi.unstubAllGlobals());

it('seeds the three columns once, in order, even when two loads overlap', async () => {
  const columns: Column[] = [];
  const firstCreate = deferred<void>();
  const { requests } = fakeService({
    'GET /api/tasks/columns': () => jsonResponse(200, [...columns]),
    'POST /api/tasks/columns': async (request) => {
      if (columns.length === 0) await firstCreate.promise;
      const body = JSON.parse(request.body!) as Omit<Column, 'id'>;
      columns.push({ id: `c${columns.length}`, ...body });
      return jsonResponse(201, columns.at(-1));
    },
    'GET /api/tasks': () =>
      jsonResponse(200, { tasks: [{ id: 't', column_id: 'c2', title: 'x', status: 'completed' }] }),
  });

  const loads = [loadBoard(), loadBoard()];
  await vi.waitFor(() => expect(sentBodies(requests, 'POST /api/tasks/columns')).toHaveLength(1));
  firstCreate.resolve();
  const [first, second] = await Promise.all(loads);

  expect(sentBodies(requests, 'POST /api/tasks/columns')).toEqual([
    { name: 'On Deck', position: 0 },
    { name: 'In Progress', position: 1 },
    { name: 'Done', position: 2 },
  ]);
  for (const board of [first, second]) {
    expect(board.map((c) => [c.title, c.tasks.length])).toEqual([
      ['On Deck', 0],
      ['In Progress', 0],
      ['Done', 1],
    ]);
  }
});

it('fails the load when seeding is refused', async () => {
  fakeService({ 'GET /api/tasks/columns': () => jsonResponse(200, []) });
  await expect(loadBoard()).rejects.toThrow('Not found');
});
