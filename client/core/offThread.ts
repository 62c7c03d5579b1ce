// A large listing fetched, parsed and turned into view records on a worker thread, so that the
// page's main thread holds no long task for it: the records come back in parts, each taken in a
// short task of its own. Where no worker can run or reach the service (tests, a host whose page may
// not start one) the same work runs on the main thread instead.
import { apiClient } from './apiClient';

/** Turns a listing into the records a screen keeps; throws on an answer it cannot read. */
export type MapAnswer<R> = (answer: unknown, now: Date) => R[];

/** What the worker needs to ask the service as the page would. */
export type OffThreadRequest = { path: string; serviceUrl: string; apiKey: string; token: string | null };

export type OffThreadReply<R> = { part: R[] } | { done: true } | { error: string } | { unreachable: true };

/** Records per reply: taking a part on the main thread then costs a few milliseconds. */
export const PART_SIZE = 500;

export function readOffThread<R>(path: string, startWorker: () => Worker, map: MapAnswer<R>): Promise<R[]> {
  const onThisThread = async () => map(await apiClient.get<unknown>(path), new Date());
  let worker: Worker;
  try {
    if (typeof Worker === 'undefined') return onThisThread();
    worker = startWorker();
  } catch {
    return onThisThread();
  }
  return new Promise<R[]>((resolve, reject) => {
    const parts: R[][] = [];
    const instead = () => {
      worker.terminate();
      onThisThread().then(resolve, reject);
    };
    worker.onmessage = ({ data }: MessageEvent<OffThreadReply<R>>) => {
      if ('part' in data) {
        parts.push(data.part);
        return;
      }
      if ('unreachable' in data) return instead();
      worker.terminate();
      if ('done' in data) resolve(parts.flat());
      else reject(new Error(data.error));
    };
    // The worker's own failures come back as replies; an error event means its script never ran.
    worker.onerror = (event) => {
      event.preventDefault();
      instead();
    };
    const request: OffThreadRequest = {
      path,
      serviceUrl: apiClient.getBaseUrl(),
      apiKey: apiClient.getApiKey(),
      token: apiClient.getToken(),
    };
    worker.postMessage(request);
  });
}
