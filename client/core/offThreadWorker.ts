// The worker's side of readOffThread: a message asks for one listing, and the replies are its
// summary or the reason it could not be read; a second message asks for the records, which come
// in parts and then the end.
import { ApiClient } from './apiClient';
import {
  PART_SIZE,
  SEND_RECORDS,
  type MapAnswer,
  type OffThreadReply,
  type OffThreadRequest,
  type Summarize,
} from './offThread';

type WorkerScope = {
  onmessage: ((event: MessageEvent<OffThreadRequest | typeof SEND_RECORDS>) => void) | null;
  postMessage(reply: OffThreadReply<unknown>): void;
};

async function recordsOf<R>({ path, serviceUrl, apiKey, token }: OffThreadRequest, map: MapAnswer<R>) {
  const client = new ApiClient({ serviceUrl, apiKey });
  client.setToken(token);
  let answer: unknown;
  try {
    answer = await client.get<unknown>(path);
  } catch (error) {
    // fetch itself failed: the page may reach the service where this worker cannot.
    if (error instanceof TypeError) return null;
    throw error;
  }
  return map(answer, new Date());
}

export function serveOffThread<R>(map: MapAnswer<R>, summarize: Summarize<R, unknown> = () => null): void {
  const scope = self as unknown as WorkerScope;
  let read: unknown[] = [];
  scope.onmessage = async ({ data }) => {
    if (data === SEND_RECORDS) {
      for (let start = 0; start < read.length; start += PART_SIZE)
        scope.postMessage({ part: read.slice(start, start + PART_SIZE) });
      scope.postMessage({ done: true });
      return;
    }
    let records: R[] | null;
    try {
      records = await recordsOf(data, map);
    } catch (error) {
      scope.postMessage({ error: error instanceof Error ? error.message : String(error) });
      return;
    }
    if (!records) {
      scope.postMessage({ unreachable: true });
      return;
    }
    read = records;
    scope.postMessage({ summary: summarize(records) });
  };
}
