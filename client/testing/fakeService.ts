// Fakes the Wexly service at the transport seam (global fetch) for screen tests, and records every request.
import { vi } from 'vitest';

export interface RecordedRequest {
  method: string;
  path: string;
  body: unknown;
}

export interface Reply {
  status?: number;
  body?: unknown;
}

/** A fixed reply, or a function of the request that may return a promise the test settles later. */
export type Route = Reply | ((request: RecordedRequest) => Reply | Promise<Reply>);

export interface FakeService {
  requests: RecordedRequest[];
  /** The requests whose "METHOD /path" equals the key, in the order they were sent. */
  sent(key: string): RecordedRequest[];
}

function bodyOf(init?: RequestInit): unknown {
  return typeof init?.body === 'string' ? JSON.parse(init.body) : undefined;
}

/** Routes are keyed "METHOD /path"; anything else is answered 404 with a JSON `detail`. */
export function fakeService(routes: Record<string, Route>): FakeService {
  const requests: RecordedRequest[] = [];
  vi.stubGlobal(
    'fetch',
    vi.fn(async (input: RequestInfo | URL, init?: RequestInit) => {
      const url = new URL(String(input), 'http://service.test');
      const request = { method: init?.method ?? 'GET', path: url.pathname, body: bodyOf(init) };
      requests.push(request);
      const route = routes[`${request.method} ${request.path}`];
      const reply = route === undefined ? { status: 404, body: { detail: 'Not Found' } } : typeof route === 'function' ? await route(request) : route;
      const status = reply.status ?? 200;
      const text = reply.body === undefined ? '' : JSON.stringify(reply.body);
      return new Response(status === 204 ? null : text, { status, headers: { 'Content-Type': 'application/json' } });
    }),
  );
  return {
    requests,
    sent: (key) => requests.filter((r) => `${r.method} ${r.path}` === key),
  };
}

/** A promise with its settle functions, for holding a reply until the test lets it go. */
export function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}
