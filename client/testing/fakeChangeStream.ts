// Fakes the service's change stream at the transport seam: every connection is a standing answer
// the test writes events into and ends when it likes; chosen connections are refused instead.
import { fakeFetch, jsonResponse, type RecordedRequest, type Route } from './fakeFetch';
import type { ChangeEvent } from '../core/changes';
import { publishChange } from '../core/changes/changeHub';

export interface StreamConnection {
  request: RecordedRequest;
  /** Writes raw event-stream text. */
  write(text: string): void;
  /** Writes one event: its id line, its data line when it has data, and the blank line. */
  send(id: number, data?: object): void;
  /** The service ends the answer. */
  end(): void;
  /** The connection fails as a broken network would. */
  fail(): void;
}

/** The change stream at /api/events; every other request is answered from `routes` by "METHOD /path". */
export function fakeChangeService(routes: Record<string, Route> = {}) {
  const connections: StreamConnection[] = [];
  const refusals: number[] = [];
  const { requests } = fakeFetch((request) => {
    const url = new URL(request.url);
    if (url.pathname !== '/api/events') {
      const route = routes[`${request.method} ${url.pathname}`];
      return route ? route(request) : jsonResponse(404, { detail: 'Not found' });
    }
    const status = refusals.shift();
    if (status !== undefined) return jsonResponse(status, { detail: 'Refused' });
    let body!: ReadableStreamDefaultController<Uint8Array>;
    // What the service writes after the client has gone is lost, as on a real connection.
    let gone = false;
    const stream = new ReadableStream<Uint8Array>({ start: (c) => void (body = c), cancel: () => void (gone = true) });
    const response = new Response(stream, { headers: { 'Content-Type': 'text/event-stream' } });
    const write = (text: string) => gone || body.enqueue(new TextEncoder().encode(text));
    connections.push({
      request,
      write,
      send: (id, data) => write(`id: ${id}\n${data ? `data: ${JSON.stringify(data)}\n` : ''}\n`),
      end: () => gone || body.close(),
      fail: () => gone || body.error(new TypeError('network error')),
    });
    return response;
  });
  return {
    requests,
    connections,
    /** Answers the next connection with this status instead of a stream. */
    refuseNext: (status: number) => void refusals.push(status),
  };
}

/** Hands an event to the screens' subscriptions as the session's stream would. */
export const emitChange = (event: ChangeEvent) => publishChange(event);
