import { afterEach, expect, it, vi } from 'vitest';
import { deferred, fakeService, jsonResponse } from '../../testing/fakeFetch';
import { cardSaver } from './cardSaves';
import type { BoardTask, Task } from './taskRecords';

afterEach(() => vi.unstubAllGlobals());

const card: BoardTask = {
  id: 't1',
  title: 'Mine',
  description: '',
  category: 'GENERAL',
  priority: 'low',
  progress: 0,
  revision: 3,
};
const stored = (revision: number, title = 'Stored'): Task => ({
  id: 't1',
  title,
  column_id: 'c',
  priority: 'high',
  status: 'pending',
  position: 0,
  revision,
});
const stale = (current: Task) => jsonResponse(412, { detail: 'This task was changed elsewhere', current });

it('two overlapping saves from one revision: the second goes again on top of the first, not as a conflict', async () => {
  const first = deferred<Response>();
  const answers = [() => first.promise, () => stale(stored(4)), () => jsonResponse(200, stored(5))];
  const { requests } = fakeService({ 'PUT /api/tasks/t1': () => answers.shift()!() });
  const save = cardSaver();
  const older = save({ ...card, title: 'Older' });
  const newer = save({ ...card, title: 'Newer' });
  await vi.waitFor(() => expect(requests).toHaveLength(2));
  first.resolve(jsonResponse(200, stored(4, 'Older')));
  expect(await older).toEqual({ outcome: 'saved', revision: 4 });
  expect(await newer).toEqual({ outcome: 'saved', revision: 5 });
  expect(requests.map((r) => [r.headers['If-Match'], JSON.parse(r.body!).title])).toEqual([
    ['"3"', 'Older'],
    ['"3"', 'Newer'],
    ['"4"', 'Newer'],
  ]);
});

it.each([
  ['the stored task from the refusal', () => stale(stored(9)), []],
  ['the task read again when the refusal has none', () => jsonResponse(412, { detail: 'Changed' }), ['GET']],
])('a change from elsewhere is stale, with %s', async (_case, refusal, reads) => {
  const { requests } = fakeService({
    'PUT /api/tasks/t1': refusal,
    'GET /api/tasks/t1': () => jsonResponse(200, stored(9)),
  });
  const saved = await cardSaver()(card);
  expect(saved).toMatchObject({ outcome: 'stale', current: { title: 'Stored', priority: 'high', revision: 9 } });
  expect(requests.filter((r) => r.method === 'GET').map((r) => r.method)).toEqual(reads);
});

it('a later save after a stale one is a conflict again when the stored task is not this window’s', async () => {
  const answers = [() => stale(stored(4)), () => stale(stored(6))];
  fakeService({ 'PUT /api/tasks/t1': () => answers.shift()!() });
  const save = cardSaver();
  expect((await save(card)).outcome).toBe('stale');
  expect((await save({ ...card, revision: 4 })).outcome).toBe('stale');
});

it('any other refusal fails', async () => {
  fakeService({ 'PUT /api/tasks/t1': () => jsonResponse(404, { detail: 'Task not found' }) });
  expect(await cardSaver()(card)).toEqual({ outcome: 'failed', failure: new Error('Task not found') });
});
