// When the editor saves on its own: 1 s after the last keystroke, and at once when the page is
// hidden or left, so that closing the window or following a link never loses typed text.
import { useEffect, useRef } from 'react';

const QUIET_MS = 1000;

export function useAutosave(save: () => void) {
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  const latest = useRef(save);
  useEffect(() => {
    latest.current = save;
  });

  useEffect(() => {
    const flush = () => {
      if (timer.current === null) return;
      clearTimeout(timer.current);
      timer.current = null;
      latest.current();
    };
    const onHidden = () => {
      if (document.visibilityState === 'hidden') flush();
    };
    document.addEventListener('visibilitychange', onHidden);
    window.addEventListener('pagehide', flush);
    return () => {
      document.removeEventListener('visibilitychange', onHidden);
      window.removeEventListener('pagehide', flush);
      // Leaving the editor with a keystroke still waiting saves it too.
      flush();
    };
  }, []);

  return {
    /** A change was typed: save once typing pauses. */
    changed() {
      if (timer.current !== null) clearTimeout(timer.current);
      timer.current = setTimeout(() => {
        timer.current = null;
        latest.current();
      }, QUIET_MS);
    },
    /** A save happens now for another reason: the waiting one is no longer needed. */
    cancel() {
      if (timer.current !== null) clearTimeout(timer.current);
      timer.current = null;
    },
  };
}
