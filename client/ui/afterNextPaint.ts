// Runs work once the browser has painted the next frame, so that it never delays that frame.
export function afterNextPaint(run: () => void): void {
  if (typeof requestAnimationFrame !== 'function') {
    setTimeout(run, 0);
    return;
  }
  // The animation frame comes just before the paint; a task queued from it runs just after.
  requestAnimationFrame(() => setTimeout(run, 0));
}
