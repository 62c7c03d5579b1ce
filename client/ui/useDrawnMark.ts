// Sets a performance mark the first time a screen's loaded content is drawn, so that the benchmarks
// can time opening it.
import { useEffect, useRef } from 'react';

export function useDrawnMark(name: string, loading: boolean) {
  const marked = useRef(false);
  useEffect(() => {
    if (loading || marked.current) return;
    marked.current = true;
    performance.mark(name);
  }, [name, loading]);
}
