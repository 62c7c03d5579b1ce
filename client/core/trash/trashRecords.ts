// What the service's trash holds: deleted records of six kinds, each waiting until its purge time
// to be restored or removed for good.
export const TRASH_KINDS = ['task', 'note', 'document', 'collection', 'column', 'conversation'] as const;
export type TrashKind = (typeof TRASH_KINDS)[number];

export interface TrashItem {
  kind: TrashKind;
  id: string;
  /** The title, or the name of a collection or column. */
  title: string;
  deleted_at: string;
  /** When the service removes it for good. */
  purge_at: string;
}

/** A record just deleted in this window, as the undo offer names it. */
export type DeletedRecord = Pick<TrashItem, 'kind' | 'id' | 'title'>;

export const trashPaths = {
  list: '/api/trash',
  item: (kind: TrashKind, id: string) => `/api/trash/${kind}/${encodeURIComponent(id)}`,
  restore: (kind: TrashKind, id: string) => `/api/trash/${kind}/${encodeURIComponent(id)}/restore`,
} as const;

const isTrashKind = (value: unknown): value is TrashKind => (TRASH_KINDS as readonly unknown[]).includes(value);

/**
 * The listing's entries this client can act on. An entry of a kind it does not know could be
 * neither restored nor named, so it is left out rather than shown half-drawn.
 */
export function toTrashItems(answer: unknown): TrashItem[] {
  if (!Array.isArray(answer)) return [];
  return answer.flatMap((entry: unknown) => {
    if (entry === null || typeof entry !== 'object') return [];
    const { kind, id, title, deleted_at, purge_at } = entry as Record<string, unknown>;
    if (!isTrashKind(kind) || typeof id !== 'string' || !id) return [];
    const text = (value: unknown) => (typeof value === 'string' ? value : '');
    return [{ kind, id, title: text(title), deleted_at: text(deleted_at), purge_at: text(purge_at) }];
  });
}
