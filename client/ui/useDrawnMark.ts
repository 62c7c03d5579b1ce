// Sets a performance mark the first time a screen's loaded content is drawn, so that the benchmarks
// can time opening it; from then on the other screens' code may load. A screen drawn in stages marks
// each stage, and lets that code load only after the last (`last: false` on the earlier ones), so
// that compiling it never holds up the screen's own drawing.
import { useEffect, useRef } from 'react';
import { preloadScreensWhenIdle } from './lazyScreen';

export function useDrawnMark(name: string, loading: boolean, { last = true } = {}) {
  const marked = useRef(false);
  useEffect(() => {
    if (loading || marked.current) return;
    marked.current = true;
    performance.mark(name);
    if (last) preloadScreensWhenIdle();
  }, [name, loading, last]);
}
