// Reads a standing server-sent event stream (GET): each event's "id:" and "data:" fields, handed
// over together at the blank line that ends the event, as the event-stream format frames them.
import { apiClient } from '../apiClient';
import { openStream, readLines } from './lineReader';

export interface EventFrame {
  /** The event's id, when it carried one; an event may carry only an id, to say where the stream is. */
  id?: string;
  /** The event's data lines joined by line feeds, when it had any. */
  data?: string;
}

export interface EventStreamRequest {
  path: string;
  headers?: Record<string, string>;
  signal?: AbortSignal;
}

/** An answer outside 200 to 299; the caller decides by its status whether and how to come back. */
export class StreamRefusedError extends Error {
  readonly status: number;

  constructor(status: number) {
    super(`The event stream was refused with status ${status}`);
    this.name = 'StreamRefusedError';
    this.status = status;
  }
}

/** Splits "name: value" as the format does: one space after the colon is not part of the value. */
function fieldOf(line: string): { name: string; value: string } {
  const colon = line.indexOf(':');
  if (colon < 0) return { name: line, value: '' };
  const value = line.slice(colon + 1);
  return { name: line.slice(0, colon), value: value.startsWith(' ') ? value.slice(1) : value };
}

/** Collects one event's fields and hands the event over at its blank line. */
function frameReader(onFrame: (frame: EventFrame) => void) {
  let frame: EventFrame = {};
  return (line: string) => {
    if (line === '') {
      if (frame.id !== undefined || frame.data !== undefined) onFrame(frame);
      frame = {};
    } else if (!line.startsWith(':')) {
      const { name, value } = fieldOf(line);
      if (name === 'data') frame.data = frame.data === undefined ? value : `${frame.data}\n${value}`;
      // An id with a NUL in it is ignored by the format, so that it cannot cut the header it is sent back in.
      else if (name === 'id' && !value.includes('\0')) frame.id = value;
    }
    return 'continue' as const;
  };
}

/**
 * Opens the stream and resolves when the service ends it. `opened` runs once the answer has been
 * accepted, before its first event; `heard` runs for every line, comments included. Rejects with `StreamRefusedError` for a refused answer, with the
 * network's error when the connection fails, and with an AbortError once `signal` aborts. An event
 * the body ends in the middle of is not handed over.
 */
export async function readEventStream(
  request: EventStreamRequest,
  handlers: { opened?: () => void; heard?: () => void; frame: (frame: EventFrame) => void },
): Promise<void> {
  const response = await openStream({
    url: apiClient.getBaseUrl() + request.path,
    headers: { Accept: 'text/event-stream', ...request.headers },
    signal: request.signal,
  });
  if (!response.ok) {
    await response.body?.cancel().catch(() => undefined);
    throw new StreamRefusedError(response.status);
  }
  if (!response.body) throw new Error('The event stream answered without a body');
  handlers.opened?.();
  const readFrame = frameReader(handlers.frame);
  await readLines(response.body, request.signal, (line) => {
    handlers.heard?.();
    return readFrame(line);
  });
}
