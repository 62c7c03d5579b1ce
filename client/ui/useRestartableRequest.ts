// One request at a time for a panel or field: starting a new one aborts the one still running, so
// an older answer can never land after a newer one, and only the newest request ends the busy flag.
import { useCallback, useEffect, useRef, useState } from 'react';
import { isAbortError } from '../core/stream';

export interface RestartableRequest {
  /** True from a start until the newest request has ended. */
  busy: boolean;
  /**
   * Aborts the request still running and starts `work` with a fresh signal. `work` must check the
   * signal after each wait it cannot hand the signal to. A failure of a request that was not
   * aborted goes to `onFailure`; an aborted one ends without a word.
   */
  run(work: (signal: AbortSignal) => Promise<void>, onFailure: (error: unknown) => void): Promise<void>;
  abort(): void;
}

export function useRestartableRequest({ abortOnUnmount = true } = {}): RestartableRequest {
  const [busy, setBusy] = useState(false);
  const running = useRef<AbortController | null>(null);

  useEffect(() => {
    if (!abortOnUnmount) return;
    return () => running.current?.abort();
  }, [abortOnUnmount]);

  const run = useCallback(async (work: (signal: AbortSignal) => Promise<void>, onFailure: (error: unknown) => void) => {
    running.current?.abort();
    const controller = new AbortController();
    running.current = controller;
    setBusy(true);
    try {
      await work(controller.signal);
    } catch (error) {
      if (controller.signal.aborted || isAbortError(error)) return;
      onFailure(error);
    } finally {
      // An aborted request ends after its successor began: the successor is still busy.
      if (running.current === controller) {
        running.current = null;
        setBusy(false);
      }
    }
  }, []);

  const abort = useCallback(() => {
    running.current?.abort();
    running.current = null;
    setBusy(false);
  }, []);

  return { busy, run, abort };
}
