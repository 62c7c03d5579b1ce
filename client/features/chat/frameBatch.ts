// Gathers the tokens of a streamed answer and hands them over once per animation frame, so a fast
// stream costs one redraw per frame rather than one per token.

const nextFrame = (run: () => void) =>
  typeof requestAnimationFrame === 'function' ? requestAnimationFrame(run) : setTimeout(run, 16);

export interface FrameBatch {
  add(text: string): void;
  /** Hands over what is waiting at once: before any other event, so that order is kept. */
  flush(): void;
}

export function frameBatch(deliver: (text: string) => void): FrameBatch {
  let waiting = '';
  let scheduled = false;
  const flush = () => {
    if (!waiting) return;
    const text = waiting;
    waiting = '';
    deliver(text);
  };
  return {
    add(text) {
      waiting += text;
      if (scheduled) return;
      scheduled = true;
      nextFrame(() => {
        scheduled = false;
        flush();
      });
    },
    flush,
  };
}
