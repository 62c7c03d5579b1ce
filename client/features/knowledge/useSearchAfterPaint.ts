// The search as typed, which the field echoes in the frame each key was typed in, and the search the
// grid shows, handed to `follow` just after that frame is painted: a key never waits for thousands
// of documents to be filtered and their cards drawn.
import { startTransition, useCallback, useEffect, useRef, useState } from 'react';

/** `shown` is the search the grid shows already, which the field starts with. */
export function useSearchAfterPaint(
  shown: string,
  follow: (text: string) => void,
): { search: string; onSearch: (text: string) => void } {
  const [search, setSearch] = useState(shown);
  const latest = useRef(shown);
  const waiting = useRef<{ frame: number; timer?: number } | null>(null);
  const followLatest = useRef(follow);
  useEffect(() => {
    followLatest.current = follow;
  });

  const onSearch = useCallback((text: string) => {
    setSearch(text);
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

  return { search, onSearch };
}
