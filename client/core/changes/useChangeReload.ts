// Reloads a screen's listing when its records change elsewhere: a burst of events costs one
// reload, events the screen already holds cost none, and while the screen is paused (a drag in
// progress) the reload waits until it is not.
import { useEffect, useLayoutEffect, useRef } from 'react';
import type { ChangeEvent, ChangeKind, RecordChange } from './changeEvent';
import { useChanges } from './useChanges';

/** Long enough to gather a burst (an import, a move that shifts a column), short enough to feel live. */
export const RELOAD_DELAY_MS = 150;

export interface ChangeReloadOptions {
  /** True for a change the screen already shows; asked again when the reload is due, not only on arrival. */
  holds?: (change: RecordChange) => boolean;
  /** While true, a due reload waits; it runs as soon as this turns false. */
  paused?: boolean;
}

export function useChangeReload(
  kinds: readonly ChangeKind[],
  reload: () => void,
  { holds, paused = false }: ChangeReloadOptions = {},
): void {
  const latest = useRef({ reload, holds, paused });
  useLayoutEffect(() => {
    latest.current = { reload, holds, paused };
  });
  const waiting = useRef<ChangeEvent[]>([]);
  const timer = useRef<ReturnType<typeof setTimeout> | undefined>(undefined);

  const unheld = (event: ChangeEvent) => event.kind === 'resync' || !latest.current.holds?.(event);

  const runIfDue = () => {
    timer.current = undefined;
    if (latest.current.paused || waiting.current.length === 0) return;
    // A write of this window whose answer came in after its event is held by now.
    const due = waiting.current.some(unheld);
    waiting.current = [];
    if (due) latest.current.reload();
  };

  useChanges(kinds, (event) => {
    if (!unheld(event)) return;
    waiting.current.push(event);
    timer.current ??= setTimeout(runIfDue, RELOAD_DELAY_MS);
  });

  useEffect(() => {
    if (!paused && timer.current === undefined) runIfDue();
    // runIfDue reads only refs.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [paused]);

  useEffect(() => () => clearTimeout(timer.current), []);
}
