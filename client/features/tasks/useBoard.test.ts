import { act, renderHook, waitFor } from '@testing-library/react';
import { afterEach, expect, it, vi } from 'vitest';
import { emitChange } from '../../testing/fakeChangeStream';
import { deferred, fakeService, jsonResponse } from '../../testing/fakeFetch';
import { allTasks } from './boardEdits';
import type { Column, Task } from './taskRecords';
import { useBoard } from './useBoard';

afterEach(() => vi.unstubAllGlobals());

const columns: Column[] = [{ id: 'deck', name: 'On Deck', position: 0, revision: 1 }];
const task = (id: string, revision = 1): Task => ({
  id,
  title: id,
  column_id: 'deck',
  priority: 'low',
  status: 'pending',
  position: 0,
  revision,
});
const created = { kind: 'task', id: 't2', op: 'created', revision: 1 } as const;
const pause = (ms: number) => act(() => new Promise((resolve) => setTimeout(resolve, ms)));

/** A service whose task listing answers each read when the test says, from the list of the moment. */
function service() {
  const listing = { tasks: [task('t1')] };
  const reads: ReturnType<typeof deferred<void>>[] = [];
  const move = deferred<Response>();
  fakeService({
    'GET /api/tasks/columns': () => jsonResponse(200, columns),
    'GET /api/tasks': async () => {
      const read = deferred<void>();
      reads.push(read);
      await read.promise;
      return jsonResponse(200, listing);
    },
    'PATCH /api/tasks/t1/move': () => move.promise,
  });
  return { listing, reads, move };
}

async function shownBoard(reads: { resolve(): void }[]) {
  const hook = renderHook(() => useBoard());
  await waitFor(() => expect(reads).toHaveLength(1));
  reads[0].resolve();
  await waitFor(() => expect(hook.result.current.loading).toBe(false));
  return hook;
}

const titles = (board: ReturnType<typeof useBoard>['board']) => allTasks(board).map((card) => card.title);

it('holds a change made elsewhere back through a drag and its move, and loads once the move is in', async () => {
  const { listing, reads, move } = service();
  const { result } = await shownBoard(reads);
  act(() => result.current.dragStarted());
  listing.tasks = [task('t1', 2), task('t2')];
  act(() => emitChange(created));
  await pause(400);
  act(() => void result.current.dropped('t1'));
  await pause(400);
  expect(reads).toHaveLength(1);
  move.resolve(jsonResponse(200, task('t1', 2)));
  await waitFor(() => expect(reads).toHaveLength(2));
  reads[1].resolve();
  await waitFor(() => expect(titles(result.current.board)).toEqual(['t1', 't2']));
});

it('a load that comes in during a drag is not drawn over it, and is made again once the drag ends', async () => {
  const { listing, reads } = service();
  const { result } = await shownBoard(reads);
  listing.tasks = [task('t1'), task('t2')];
  act(() => emitChange(created));
  await waitFor(() => expect(reads).toHaveLength(2));
  act(() => result.current.dragStarted());
  reads[1].resolve();
  await pause(100);
  expect(titles(result.current.board)).toEqual(['t1']);
  act(() => result.current.dragCancelled());
  await waitFor(() => expect(reads).toHaveLength(3));
  reads[2].resolve();
  await waitFor(() => expect(titles(result.current.board)).toEqual(['t1', 't2']));
});
