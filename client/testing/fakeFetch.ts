// Fakes the network at the transport seam: records every request and answers from a handler.
import { vi } from 'vitest';

export interface RecordedRequest {
  url: string;
  method: string;
  headers: Record<string, string>;
  /** The request body as sent (JSON text), or undefined when there was none. */
  body: string | undefined;
  /** A body that is not text (a file, a form); absent for text bodies, which are in `body`. */
  payload?: BodyInit;
}

export type FakeHandler = (request: RecordedRequest) => Response | Promise<Response>;

/** Replaces the global fetch until the test ends (tests unstub in their afterEach via vi.unstubAllGlobals). */
export function fakeFetch(handler: FakeHandler) {
  const requests: RecordedRequest[] = [];
  // A plain function rather than a mock: a property test calls this millions of times, and every
  // mock made stays registered until the test ends.
  const fetchFake = async (input: RequestInfo | URL, init: RequestInit = {}) => {
    const signal = init.signal ?? undefined;
    signal?.throwIfAborted();
    const request: RecordedRequest = {
      url: String(input),
      method: init.method ?? 'GET',
      headers: { ...(init.headers as Record<string, string> | undefined) },
      body: typeof init.body === 'string' ? init.body : undefined,
      ...(init.body != null && typeof init.body !== 'string' ? { payload: init.body } : {}),
    };
    requests.push(request);
    const response = await handler(request);
    return signal && response.body ? withAbortableBody(response, signal) : response;
  };
  vi.stubGlobal('fetch', fetchFake);
  return { requests, fetch: fetchFake };
}

/** Like the engine: aborting the request errors a body that is still being read. */
function withAbortableBody(response: Response, signal: AbortSignal): Response {
  const source = response.body!.getReader();
  const body = new ReadableStream<Uint8Array>({
    start(controller) {
      signal.addEventListener('abort', () => {
        controller.error(signal.reason);
        source.cancel().catch(() => undefined);
      });
    },
    async pull(controller) {
      const { done, value } = await source.read();
      if (signal.aborted) return;
      if (done) controller.close();
      else controller.enqueue(value);
    },
  });
  return new Response(body, { status: response.status, headers: response.headers });
}

export function jsonResponse(status: number, value: unknown): Response {
  return new Response(JSON.stringify(value), { status, headers: { 'Content-Type': 'application/json' } });
}

export function textResponse(status: number, text: string | null): Response {
  return new Response(text, { status });
}

export interface ChunkedBody {
  response: Response;
  /** Resolves once the reader has asked for more than the chunks given (the stream then stays open). */
  drained: Promise<void>;
}

/**
 * A streamed answer that delivers the chunks one read at a time. Texts are UTF-8 encoded; byte
 * arrays go out as they are (to split a character between chunks). With `keepOpen` the body
 * never ends after the last chunk, like a service that is still working.
 */
export function chunkedResponse(chunks: (string | Uint8Array)[], { status = 200, keepOpen = false } = {}): ChunkedBody {
  const queue = chunks.map((c) => (typeof c === 'string' ? new TextEncoder().encode(c) : c));
  let markDrained!: () => void;
  const drained = new Promise<void>((resolve) => (markDrained = resolve));
  const body = new ReadableStream<Uint8Array>({
    pull(controller) {
      const next = queue.shift();
      if (next) return controller.enqueue(next);
      markDrained();
      if (!keepOpen) return controller.close();
      return new Promise<void>(() => undefined);
    },
  });
  return { response: new Response(body, { status }), drained };
}

export type Route = (request: RecordedRequest) => Response | Promise<Response>;

/**
 * A fake service answering by "METHOD /path" (path and query after the origin); anything else
 * gets a 404 with a JSON detail, like the real service.
 */
export function fakeService(routes: Record<string, Route>) {
  return fakeFetch((request) => {
    const url = new URL(request.url);
    const route = routes[`${request.method} ${url.pathname}${url.search}`];
    return route ? route(request) : jsonResponse(404, { detail: 'Not found' });
  });
}

/** A promise with its resolve and reject at hand, for answers that arrive when a test says so. */
export function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}
