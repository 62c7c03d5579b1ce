// The session's one connection to the service's change stream: resumes where it left off after a
// break, backs off while the service cannot be reached, and asks for a full reload when changes
// were lost. While it is down the client works on and shows nothing of it.
import { readEventStream, StreamRefusedError } from '../stream';
import { RESYNC, toChangeEvent, type ChangeEvent } from './changeEvent';

export const EVENTS_PATH = '/api/events';
export const FIRST_RETRY_MS = 1000;
export const LAST_RETRY_MS = 30_000;
/** A connection that lasted this long was healthy: the next break waits the first delay again. */
export const HEALTHY_MS = 30_000;
/**
 * The service writes at least a keep-alive every 20 s; a connection silent for longer is taken for
 * dead (a sleeping machine, a dropped network) and made again.
 */
export const SILENCE_MS = 45_000;

/**
 * Connects at once and keeps reconnecting until the returned function is called, which also ends
 * the open connection. Every change and resync goes to `publish`.
 */
export function startChangeStream(publish: (event: ChangeEvent) => void): () => void {
  const stop = new AbortController();
  let lastId: string | null = null;
  let retryMs = FIRST_RETRY_MS;
  let firstConnection = true;
  let retryTimer: ReturnType<typeof setTimeout> | undefined;

  async function connect(): Promise<void> {
    const resuming = lastId !== null;
    // Without an id to resume from, whatever changed since the screens last read is unknown.
    const mustReload = !resuming && !firstConnection;
    firstConnection = false;
    let openedAt: number | null = null;
    const connection = new AbortController();
    const endConnection = () => connection.abort();
    stop.signal.addEventListener('abort', endConnection);
    let silence = setTimeout(endConnection, SILENCE_MS);
    try {
      await readEventStream(
        { path: EVENTS_PATH, headers: resuming ? { 'Last-Event-ID': lastId! } : {}, signal: connection.signal },
        {
          opened() {
            openedAt = Date.now();
            if (mustReload) publish(RESYNC);
          },
          heard() {
            clearTimeout(silence);
            silence = setTimeout(endConnection, SILENCE_MS);
          },
          frame({ id, data }) {
            if (id !== undefined) lastId = id;
            const event = data === undefined ? null : toChangeEvent(data);
            if (event) publish(event);
          },
        },
      );
    } catch (error) {
      if (stop.signal.aborted) return;
      if (error instanceof StreamRefusedError && error.status === 400 && resuming) {
        // The service no longer knows where we were: start afresh at once, and reload.
        lastId = null;
        return retryAfter(0);
      }
    } finally {
      clearTimeout(silence);
      stop.signal.removeEventListener('abort', endConnection);
    }
    if (stop.signal.aborted) return;
    if (openedAt !== null && Date.now() - openedAt >= HEALTHY_MS) retryMs = FIRST_RETRY_MS;
    retryAfter(retryMs);
    retryMs = Math.min(retryMs * 2, LAST_RETRY_MS);
  }

  function retryAfter(ms: number): void {
    retryTimer = setTimeout(() => void connect(), ms);
  }

  void connect();
  return () => {
    clearTimeout(retryTimer);
    stop.abort();
  };
}
