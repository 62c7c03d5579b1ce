// Runs work once the browser has painted the next frame, so that it never delays that frame.
export function afterNextPaint(run: () => void): void {
  // A hidden page paints no frames and gets none: the work would wait until it is shown.
  if (typeof requestAnimationFrame !== 'function' || document.visibilityState === 'hidden') {
    setTimeout(run, 0);
    return;
  }
  // The animation frame comes just before the paint; a task queued from it runs just after.
  requestAnimationFrame(() => setTimeout(run, 0));
}

/** Resolves once the browser has painted the next frame. */
export const nextPaint = (): Promise<void> => new Promise((resolve) => afterNextPaint(resolve));
