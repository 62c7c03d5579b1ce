// The trash section's list and its actions. The list follows what is deleted or restored in other
// windows, and each action says why it failed in the service's own words.
import { useCallback, useEffect, useRef, useState } from 'react';
import { useChangeReload } from '../../core/changes';
import { TRASH_KINDS, trashService, type TrashItem } from '../../core/trash';

/** An item's key in the list; `ALL` stands for emptying the whole trash. */
export const itemKey = (item: Pick<TrashItem, 'kind' | 'id'>) => `${item.kind}/${item.id}`;
export const ALL = '*';

const reasonOf = (error: unknown) => (error instanceof Error ? error.message : String(error));

export function useTrash() {
  /** Null until the first listing has come in. */
  const [items, setItems] = useState<TrashItem[] | null>(null);
  const [error, setError] = useState('');
  /** When the list was read: its times are told from then ("5 minutes ago"), not as a running clock. */
  const [listedAt, setListedAt] = useState(0);
  /** Keys of the items with an action under way. */
  const [busy, setBusy] = useState<ReadonlySet<string>>(new Set());
  const itemsNow = useRef(items);
  useEffect(() => {
    itemsNow.current = items;
  }, [items]);
  const latestLoad = useRef(0);

  const load = useCallback(() => {
    const ticket = ++latestLoad.current;
    return trashService.list().then(
      (listed) => {
        if (ticket !== latestLoad.current) return;
        setItems(listed);
        setListedAt(Date.now());
      },
      (failure: unknown) => {
        console.error('Failed to load the trash:', failure);
        if (ticket !== latestLoad.current) return;
        setError(`Could not load the trash: ${reasonOf(failure)}`);
        setItems((shown) => shown ?? []);
      },
    );
  }, []);

  useEffect(() => void load(), [load]);

  // A delete anywhere adds to the trash, and a restore elsewhere takes from it; edits change nothing here.
  useChangeReload(TRASH_KINDS, () => void load(), {
    holds: (change) =>
      change.op === 'updated' || (change.op === 'created' && !itemsNow.current?.some((item) => item.id === change.id)),
  });

  /** Runs one action, marked busy meanwhile; on success the listed items `gone` leave the list. */
  async function run(key: string, work: () => Promise<unknown>, gone: (item: TrashItem) => boolean, failed: string) {
    setError('');
    setBusy((keys) => new Set(keys).add(key));
    try {
      await work();
      setItems((shown) => shown && shown.filter((item) => !gone(item)));
    } catch (failure) {
      console.error(`${failed}:`, failure);
      setError(`${failed}: ${reasonOf(failure)}`);
    } finally {
      setBusy((keys) => {
        const left = new Set(keys);
        left.delete(key);
        return left;
      });
    }
  }

  const named = (item: TrashItem) => `"${item.title || 'Untitled'}"`;
  const same = (item: TrashItem) => (other: TrashItem) => itemKey(other) === itemKey(item);

  return {
    items,
    listedAt,
    error,
    busy,
    restore: (item: TrashItem) =>
      run(
        itemKey(item),
        () => trashService.restore(item.kind, item.id),
        same(item),
        `Could not restore ${named(item)}`,
      ),
    deleteForever(item: TrashItem) {
      if (!window.confirm(`Delete ${named(item)} forever? It cannot be brought back.`)) return;
      void run(
        itemKey(item),
        () => trashService.deleteForever(item.kind, item.id),
        same(item),
        `Could not delete ${named(item)}`,
      );
    },
    empty() {
      const count = itemsNow.current?.length ?? 0;
      const what = count === 1 ? 'the one item' : `all ${count} items`;
      if (!window.confirm(`Delete ${what} in the trash forever? They cannot be brought back.`)) return;
      void run(
        ALL,
        () => trashService.empty(),
        () => true,
        'Could not empty the trash',
      );
    },
  };
}
