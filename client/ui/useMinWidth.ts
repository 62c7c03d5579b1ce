// Whether the window is at least this wide, following resizes: for layouts that differ in content, not only in look.
import { useSyncExternalStore } from 'react';

function query(width: number): MediaQueryList | null {
  return typeof window.matchMedia === 'function' ? window.matchMedia(`(min-width: ${width}px)`) : null;
}

export function useMinWidth(width: number): boolean {
  return useSyncExternalStore(
    (changed) => {
      const list = query(width);
      if (list) {
        list.addEventListener('change', changed);
        return () => list.removeEventListener('change', changed);
      }
      window.addEventListener('resize', changed);
      return () => window.removeEventListener('resize', changed);
    },
    () => query(width)?.matches ?? window.innerWidth >= width,
  );
}
