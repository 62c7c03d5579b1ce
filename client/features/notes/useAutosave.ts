// When the editor saves on its own: 1 s after the last keystroke, at once when the page is hidden,
// and as the page goes away, so that closing the window or reloading never loses typed text.
import { useEffect, useRef, useState } from 'react';

const QUIET_MS = 1000;

type Hooks = {
  /** An ordinary save, through the screen's queue. */
  save: () => void;
  /** The last save, sent so that it outlives the page; false when it is too large to go that way. */
  leave: () => boolean;
  /** Whether the service may not yet hold what was typed (a save under way or failed). */
  unsaved: () => boolean;
};

export function useAutosave(hooks: Hooks) {
  const timer = useRef<ReturnType<typeof setTimeout> | null>(null);
  /** Set once the last save went out with the page; the next keystroke clears it. */
  const leftWith = useRef(false);
  const latest = useRef(hooks);
  useEffect(() => {
    latest.current = hooks;
  });

  useEffect(() => {
    const cancel = () => {
      if (timer.current !== null) clearTimeout(timer.current);
      timer.current = null;
    };
    const flush = () => {
      if (timer.current === null) return;
      cancel();
      latest.current.save();
    };
    const onHidden = () => {
      if (document.visibilityState === 'hidden') flush();
    };
    // Reload and close pass here first, then through pagehide; either may be the only one a
    // browser sends. A note too large for a keepalive request is saved the ordinary way, and the
    // browser asks before the page goes, so the user can stay until it has landed.
    const onLeave = (event?: BeforeUnloadEvent) => {
      const typed = timer.current !== null;
      if (leftWith.current || (!typed && !latest.current.unsaved())) return;
      cancel();
      if (latest.current.leave()) {
        leftWith.current = true;
        return;
      }
      if (typed) latest.current.save();
      event?.preventDefault();
    };
    const onBeforeUnload = (event: BeforeUnloadEvent) => onLeave(event);
    const onPageHide = () => onLeave();
    document.addEventListener('visibilitychange', onHidden);
    window.addEventListener('beforeunload', onBeforeUnload);
    window.addEventListener('pagehide', onPageHide);
    return () => {
      document.removeEventListener('visibilitychange', onHidden);
      window.removeEventListener('beforeunload', onBeforeUnload);
      window.removeEventListener('pagehide', onPageHide);
      // Leaving the editor with a keystroke still waiting saves it too.
      flush();
    };
  }, []);

  // One object for the editor's life, so that fields handed its methods never draw again for it.
  const [controls] = useState(() => ({
    /** A change was typed: save once typing pauses. */
    changed() {
      leftWith.current = false;
      if (timer.current !== null) clearTimeout(timer.current);
      timer.current = setTimeout(() => {
        timer.current = null;
        latest.current.save();
      }, QUIET_MS);
    },
    /** A save happens now for another reason: the waiting one is no longer needed. */
    cancel() {
      if (timer.current !== null) clearTimeout(timer.current);
      timer.current = null;
    },
  }));
  return controls;
}
