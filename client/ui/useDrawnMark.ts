// Sets a performance mark the first time a screen's loaded content is drawn, so that the benchmarks
// can time opening it; from then on the other screens' code may load.
import { useEffect, useRef } from 'react';
import { preloadScreensWhenIdle } from './lazyScreen';

export function useDrawnMark(name: string, loading: boolean) {
  const marked = useRef(false);
  useEffect(() => {
    if (loading || marked.current) return;
    marked.current = true;
    performance.mark(name);
    preloadScreensWhenIdle();
  }, [name, loading]);
}
