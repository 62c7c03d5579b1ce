import { afterEach, expect, it, vi } from 'vitest';
import { fakeFetch, jsonResponse } from '../testing/fakeFetch';
import { readOffThread, readSummarizedOffThread, SEND_RECORDS, type OffThreadReply } from './offThread';

afterEach(() => vi.unstubAllGlobals());

const double = (answer: unknown) => (answer as number[]).map((n) => n * 2);

/** A worker that answers every request with `replies`, or fails to start its script. */
function scriptedWorker(replies: OffThreadReply<number>[] | 'no script') {
  const worker = {
    onmessage: null as ((event: { data: OffThreadReply<number> }) => void) | null,
    onerror: null as ((event: { preventDefault(): void }) => void) | null,
    terminate: vi.fn(),
    asked: [] as unknown[],
    postMessage(message: unknown) {
      worker.asked.push(message);
      if (worker.asked.length > 1) return;
      queueMicrotask(() => {
        if (replies === 'no script') worker.onerror?.({ preventDefault() {} });
        else for (const data of replies) worker.onmessage?.({ data });
      });
    },
  };
  vi.stubGlobal('Worker', class {});
  return worker;
}

it.each([
  ['parts joined in order', [{ summary: null }, { part: [1, 2] }, { part: [3] }, { done: true }], [1, 2, 3]],
  ['no parts', [{ summary: null }, { done: true }], []],
  ['a script that never ran: read here', 'no script', [10, 20]],
  ['a service the worker cannot reach: read here', [{ unreachable: true }], [10, 20]],
] as const)('%s', async (_, replies, expected) => {
  fakeFetch(() => jsonResponse(200, [5, 10]));
  const worker = scriptedWorker(replies as OffThreadReply<number>[] | 'no script');
  expect(await readOffThread('/api/list', () => worker as unknown as Worker, double)).toEqual(expected);
  expect(worker.terminate).toHaveBeenCalled();
});

it('passes on the reason the worker could not read the listing', async () => {
  const worker = scriptedWorker([{ part: [1] }, { error: 'The task list has no tasks' }]);
  await expect(readOffThread('/api/list', () => worker as unknown as Worker, double)).rejects.toThrow(
    'The task list has no tasks',
  );
});

it('reads on the main thread where no worker can be made', async () => {
  fakeFetch(() => jsonResponse(200, [1]));
  const refused = () => {
    throw new Error('refused');
  };
  vi.stubGlobal('Worker', class {});
  expect(await readOffThread('/api/list', refused, double)).toEqual([2]);
});

const total = (records: number[]) => records.reduce((sum, n) => sum + n, 0);

it('hands over the summary first, and asks for the records only when they are wanted', async () => {
  const worker = scriptedWorker([{ summary: 6 }]);
  const listing = await readSummarizedOffThread('/api/list', () => worker as unknown as Worker, double, total);
  expect(listing.summary).toBe(6);
  expect(worker.asked).toHaveLength(1);
  const records = listing.records();
  expect(worker.asked.slice(1)).toEqual([SEND_RECORDS]);
  worker.onmessage?.({ data: { part: [2, 4] } });
  worker.onmessage?.({ data: { done: true } });
  expect(await records).toEqual([2, 4]);
});

it('sums up on the main thread too where no worker can be made', async () => {
  fakeFetch(() => jsonResponse(200, [1, 2]));
  vi.stubGlobal('Worker', undefined);
  const listing = await readSummarizedOffThread('/api/list', () => new Worker(''), double, total);
  expect(listing.summary).toBe(6);
  expect(await listing.records()).toEqual([2, 4]);
});
