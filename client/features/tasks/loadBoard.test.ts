import { afterEach, expect, it, vi } from 'vitest';
import { deferred, fakeService, jsonResponse } from '../../testing/fakeFetch';
import { sentBodies } from '../../testing/renderApp';
import { loadBoard } from './loadBoard';
import type { Column } from './taskRecords';

afterEach(() => vi.unstubAllGlobals());

const defaults: Column[] = ['On Deck', 'In Progress', 'Done'].map((name, position) => ({
  id: `c${position}`,
  name,
  position,
  revision: 1,
}));

it('asks the service for the default columns once, even when two loads overlap, and creates none itself', async () => {
  const seeded = deferred<void>();
  const { requests } = fakeService({
    'GET /api/tasks/columns': () => jsonResponse(200, []),
    'POST /api/tasks/columns/defaults': async () => {
      await seeded.promise;
      return jsonResponse(200, defaults);
    },
    'GET /api/tasks': () =>
      jsonResponse(200, { tasks: [{ id: 't', column_id: 'c2', title: 'x', status: 'completed', revision: 1 }] }),
  });

  const loads = [loadBoard(), loadBoard()];
  await vi.waitFor(() => expect(sentBodies(requests, 'POST /api/tasks/columns/defaults')).toHaveLength(1));
  // The second load has read its empty list by now and found the seeding under way.
  await new Promise((resolve) => setTimeout(resolve, 50));
  seeded.resolve();
  const [first, second] = await Promise.all(loads);

  expect(sentBodies(requests, 'POST /api/tasks/columns/defaults')).toHaveLength(1);
  expect(sentBodies(requests, 'POST /api/tasks/columns')).toEqual([]);
  for (const board of [first, second]) {
    expect(board.map((c) => [c.title, c.tasks.length])).toEqual([
      ['On Deck', 0],
      ['In Progress', 0],
      ['Done', 1],
    ]);
  }
});

it('asks for no defaults when there are columns', async () => {
  const { requests } = fakeService({
    'GET /api/tasks/columns': () => jsonResponse(200, defaults.slice(1)),
    'GET /api/tasks': () => jsonResponse(200, { tasks: [] }),
  });
  expect((await loadBoard()).map((c) => c.title)).toEqual(['In Progress', 'Done']);
  expect(sentBodies(requests, 'POST /api/tasks/columns/defaults')).toEqual([]);
});

it('fails the load when seeding is refused', async () => {
  fakeService({ 'GET /api/tasks/columns': () => jsonResponse(200, []) });
  await expect(loadBoard()).rejects.toThrow('Not found');
});
