// A time-out whose clock stands still while it is paused (a pointer over a toast, focus inside it)
// and goes on from where it stood, so a message being read or reached for never goes under the
// reader. A new `key` starts the full time again.
import { useEffect, useLayoutEffect, useRef } from 'react';

export function usePausableTimeout(key: unknown, ms: number, paused: boolean, onElapsed: () => void): void {
  const latest = useRef(onElapsed);
  useLayoutEffect(() => {
    latest.current = onElapsed;
  });
  const left = useRef(ms);
  // Declared before the clock's effect: on a new key, the clock's cleanup has run and this resets
  // the time before the clock starts again.
  useEffect(() => {
    left.current = ms;
  }, [key, ms]);
  useEffect(() => {
    if (paused) return;
    const started = Date.now();
    const timer = setTimeout(() => latest.current(), Math.max(0, left.current));
    return () => {
      clearTimeout(timer);
      left.current -= Date.now() - started;
    };
  }, [key, ms, paused]);
}
