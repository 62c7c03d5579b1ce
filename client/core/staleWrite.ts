// The refusal of a conditional write: the record changed elsewhere since the revision the writer
// started from. It carries the record as the service now holds it, so the writer can show it.
export class StaleWriteError extends Error {
  /** The stored record from the refusal's `current`, as the service sent it. */
  readonly current: unknown;

  constructor(message: string, current: unknown) {
    super(message);
    this.name = 'StaleWriteError';
    this.current = current;
  }
}

/** The `If-Match` value naming a record's revision. */
export const ifMatchHeader = (revision: number): string => `"${revision}"`;
