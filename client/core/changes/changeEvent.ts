// The change stream's events: which of the user's records changed, how, and to which revision; or
// word that changes were lost and everything shown must be read again.
export const CHANGE_KINDS = ['task', 'note', 'document', 'column', 'collection', 'conversation', 'settings'] as const;
export type ChangeKind = (typeof CHANGE_KINDS)[number];

const OPS = ['created', 'updated', 'deleted'] as const;
export type ChangeOp = (typeof OPS)[number];

export type RecordChange = { kind: ChangeKind; id: string; op: ChangeOp; revision: number };
export type ChangeEvent = RecordChange | { kind: 'resync' };

export const RESYNC: ChangeEvent = { kind: 'resync' };

const isOneOf = <T extends string>(values: readonly T[], value: unknown): value is T =>
  (values as readonly unknown[]).includes(value);

/** The event in an event's data, or null when the data is not one this client knows. */
export function toChangeEvent(data: string): ChangeEvent | null {
  let value: unknown;
  try {
    value = JSON.parse(data);
  } catch {
    return null;
  }
  if (value === null || typeof value !== 'object') return null;
  const record = value as Record<string, unknown>;
  if (record.kind === 'resync') return RESYNC;
  const { kind, id, op, revision } = record;
  if (!isOneOf(CHANGE_KINDS, kind) || typeof id !== 'string' || !isOneOf(OPS, op)) return null;
  if (typeof revision !== 'number' || !Number.isInteger(revision)) return null;
  return { kind, id, op, revision };
}
