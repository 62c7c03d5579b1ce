// A screen's first request, started as its route is entered instead of once the screen's code has
// arrived and drawn: the two then travel side by side, and the screen takes the answer already on
// its way, or draws with it at once when it is already in. An answer nobody took for a moment is
// dropped, so a screen never opens on old data.
export const EARLY_REQUEST_FRESH_MS = 2000;

export interface EarlyRequest<T> {
  /** Starts the request unless one started a moment ago is still waiting to be taken; answers it. */
  begin(): Promise<T>;
  /** The request begun a moment ago, or a new one. */
  take(): Promise<T>;
  /** The answer of the request begun a moment ago, when it has already come in. */
  arrived(): { value: T } | undefined;
  /** Drops the request begun a moment ago: its answer was used as it came in, from `arrived`. */
  forget(): void;
}

export function earlyRequest<T>(start: () => Promise<T>, now: () => number = () => performance.now()): EarlyRequest<T> {
  let waiting: { answer: Promise<T>; startedAt: number; arrived?: { value: T } } | null = null;
  const fresh = () => waiting !== null && now() - waiting.startedAt < EARLY_REQUEST_FRESH_MS;
  return {
    begin() {
      if (fresh()) return waiting!.answer;
      const begun: NonNullable<typeof waiting> = { answer: start(), startedAt: now() };
      // Taken or not, a failure is the taker's to report; an untaken one must not surface as unhandled.
      begun.answer.then((value) => (begun.arrived = { value })).catch(() => undefined);
      waiting = begun;
      return begun.answer;
    },
    take() {
      const taken = fresh() ? waiting!.answer : start();
      waiting = null;
      return taken;
    },
    arrived() {
      return fresh() ? waiting!.arrived : undefined;
    },
    forget() {
      waiting = null;
    },
  };
}
