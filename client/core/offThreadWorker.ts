// The worker's side of readOffThread: each message asks for one listing; the replies are its
// summary, its records in parts and then the end, or the reason they could not be read.
import { ApiClient } from './apiClient';
import { PART_SIZE, type MapAnswer, type OffThreadReply, type OffThreadRequest, type Summarize } from './offThread';

type WorkerScope = {
  onmessage: ((event: MessageEvent<OffThreadRequest>) => void) | null;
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
  scope.onmessage = async ({ data }) => {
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
    scope.postMessage({ summary: summarize(records) });
    for (let start = 0; start < records.length; start += PART_SIZE)
      scope.postMessage({ part: records.slice(start, start + PART_SIZE) });
    scope.postMessage({ done: true });
  };
}
