// A screen's first request, started as its route is entered instead of once the screen's code has
// arrived and drawn: the two then travel side by side, and the screen takes the answer already on
// its way. An answer nobody took for a moment is dropped, so a screen never opens on old data.
export const EARLY_REQUEST_FRESH_MS = 2000;

export interface EarlyRequest<T> {
  /** Starts the request unless one started a moment ago is still waiting to be taken. */
  begin(): void;
  /** The request begun a moment ago, or a new one. */
  take(): Promise<T>;
}

export function earlyRequest<T>(start: () => Promise<T>, now: () => number = () => performance.now()): EarlyRequest<T> {
  let waiting: { answer: Promise<T>; startedAt: number } | null = null;
  const fresh = () => waiting !== null && now() - waiting.startedAt < EARLY_REQUEST_FRESH_MS;
  return {
    begin() {
      if (fresh()) return;
      const answer = start();
      // Taken or not, a failure is the taker's to report; an untaken one must not surface as unhandled.
      answer.catch(() => undefined);
      waiting = { answer, startedAt: now() };
    },
    take() {
      const taken = fresh() ? waiting!.answer : start();
      waiting = null;
      return taken;
    },
  };
}
