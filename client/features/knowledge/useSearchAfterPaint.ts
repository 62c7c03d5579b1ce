// The search the grid shows, handed to `follow` just after the frame of the key that changed it has
// been painted: a key never waits for thousands of documents to be filtered and their cards drawn.
// The field keeps its own text, so a key draws nothing of React's either.
import { startTransition, useCallback, useEffect, useRef } from 'react';

export function useSearchAfterPaint(follow: (text: string) => void): (text: string) => void {
  const latest = useRef('');
  const waiting = useRef<{ frame: number; timer?: number } | null>(null);
  const followLatest = useRef(follow);
  useEffect(() => {
    followLatest.current = follow;
  });

  const onSearch = useCallback((text: string) => {
    latest.current = text;
    if (waiting.current) return;
    // The frame callback runs just before the paint; the timer after it has been painted.
    const next = { frame: 0 } as { frame: number; timer?: number };
    next.frame = requestAnimationFrame(() => {
      next.timer = window.setTimeout(() => {
        waiting.current = null;
        startTransition(() => followLatest.current(latest.current));
      });
    });
    waiting.current = next;
  }, []);

  useEffect(
    () => () => {
      if (!waiting.current) return;
      cancelAnimationFrame(waiting.current.frame);
      window.clearTimeout(waiting.current.timer);
    },
    [],
  );

  return onSearch;
}
