// The one way the client opens a streamed answer and reads it line by line, shared by the assistant's
// answers (POST with a body) and the change stream (GET).
import { apiClient } from '../apiClient';

export interface StreamOpening {
  /** The whole URL, query included. */
  url: string;
  /** Sent as JSON in a POST; without one the request is a GET. */
  body?: unknown;
  /** Sent beside the session's auth headers. */
  headers?: Record<string, string>;
  signal?: AbortSignal;
}

export type LineOutcome = 'continue' | 'stop';

/** Sends the request with the session's auth headers of the moment. */
export function openStream({ url, body, headers, signal }: StreamOpening): Promise<Response> {
  if (body === undefined) {
    return fetch(url, { method: 'GET', headers: { ...apiClient.getAuthHeaders(), ...headers }, signal });
  }
  return fetch(url, {
    method: 'POST',
    headers: { ...apiClient.getAuthHeaders(), 'Content-Type': 'application/json', ...headers },
    body: JSON.stringify(body),
    signal,
  });
}

/**
 * Hands each complete line of the body to `onLine`, without its line end (LF or CRLF), until the
 * body ends or `onLine` says stop. A last line without a line feed is not a line and is dropped.
 * Rejects with the network's error, or with an AbortError once `signal` aborts.
 */
export async function readLines(
  body: ReadableStream<Uint8Array>,
  signal: AbortSignal | undefined,
  onLine: (line: string) => LineOutcome,
): Promise<void> {
  const reader = body.getReader();
  const decoder = new TextDecoder('utf-8');
  let buffer = '';
  try {
    for (;;) {
      const { done, value } = await reader.read();
      if (done) return;
      buffer += decoder.decode(value, { stream: true });
      const lines = buffer.split('\n');
      buffer = lines.pop() ?? '';
      for (const line of lines) {
        signal?.throwIfAborted();
        if (onLine(line.endsWith('\r') ? line.slice(0, -1) : line) === 'stop') {
          await reader.cancel().catch(() => undefined);
          return;
        }
      }
    }
  } finally {
    reader.releaseLock();
  }
}
