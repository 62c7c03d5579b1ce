// The search as typed and the search the grid shows. The field echoes each key in the frame it was
// typed in; the grid follows just after that frame is painted, so a key never waits for thousands
// of documents to be filtered and their cards drawn.
import { startTransition, useCallback, useEffect, useRef, useState } from 'react';

export function useSearchAfterPaint(): { search: string; onSearch: (text: string) => void; shownSearch: string } {
  const [search, setSearch] = useState('');
  const [shownSearch, setShownSearch] = useState('');
  const latest = useRef('');
  const waiting = useRef<{ frame: number; timer?: number } | null>(null);

  const onSearch = useCallback((text: string) => {
    setSearch(text);
    latest.current = text;
    if (waiting.current) return;
    // The frame callback runs just before the paint; the timer after it has been painted.
    const next = { frame: 0 } as { frame: number; timer?: number };
    next.frame = requestAnimationFrame(() => {
      next.timer = window.setTimeout(() => {
        waiting.current = null;
        startTransition(() => setShownSearch(latest.current));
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

  return { search, onSearch, shownSearch };
}
