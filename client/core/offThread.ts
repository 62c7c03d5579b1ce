// A large listing fetched, parsed and turned into view records on a worker thread, so that the
// page's main thread holds no long task for it: a summary of the records comes first, in one small
// reply, and the records follow when the page asks for them, in parts, each taken in a short task
// of its own. Where no worker can run or reach the service (tests, a host whose page may not start
// one) the same work runs on the main thread instead.
import { apiClient } from './apiClient';

/** Turns a listing into the records a screen keeps; throws on an answer it cannot read. */
export type MapAnswer<R> = (answer: unknown, now: Date) => R[];

/** Figures over every record of a listing, small enough to draw before the records themselves. */
export type Summarize<R, S> = (records: R[]) => S;

/** What the worker needs to ask the service as the page would. */
export type OffThreadRequest = { path: string; serviceUrl: string; apiKey: string; token: string | null };

/** The page's second message: the records may come now. */
export const SEND_RECORDS = 'records';

export type OffThreadReply<R, S = unknown> =
  { summary: S } | { part: R[] } | { done: true } | { error: string } | { unreachable: true };

/**
 * A listing read: its summary at once, and its records when asked for, once their parts have all
 * arrived. Until they are asked for, nothing of them competes with drawing the summary.
 */
export type SummarizedListing<R, S> = { summary: S; records(): Promise<R[]> };

/** Records per reply: taking a part on the main thread then costs a few milliseconds. */
export const PART_SIZE = 500;

export function readOffThread<R>(path: string, startWorker: () => Worker, map: MapAnswer<R>): Promise<R[]> {
  return readSummarizedOffThread(path, startWorker, map, () => null).then((listing) => listing.records());
}

export function readSummarizedOffThread<R, S>(
  path: string,
  startWorker: () => Worker,
  map: MapAnswer<R>,
  summarize: Summarize<R, S>,
): Promise<SummarizedListing<R, S>> {
  const onThisThread = async () => {
    const records = map(await apiClient.get<unknown>(path), new Date());
    return { summary: summarize(records), records: () => Promise.resolve(records) };
  };
  let worker: Worker;
  try {
    if (typeof Worker === 'undefined') return onThisThread();
    worker = startWorker();
  } catch {
    return onThisThread();
  }
  return new Promise<SummarizedListing<R, S>>((resolve, reject) => {
    const parts: R[][] = [];
    // Nothing fails once the summary is out: the worker has read every record by then.
    let allRead: (records: R[]) => void = () => undefined;
    const records = new Promise<R[]>((resolveRecords) => (allRead = resolveRecords));
    let asked = false;
    const askForRecords = () => {
      if (!asked) worker.postMessage(SEND_RECORDS);
      asked = true;
      return records;
    };
    const instead = () => {
      worker.terminate();
      onThisThread().then(resolve, reject);
    };
    worker.onmessage = ({ data }: MessageEvent<OffThreadReply<R, S>>) => {
      if ('summary' in data) return resolve({ summary: data.summary, records: askForRecords });
      if ('part' in data) return void parts.push(data.part);
      if ('unreachable' in data) return instead();
      worker.terminate();
      if ('done' in data) allRead(parts.flat());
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
