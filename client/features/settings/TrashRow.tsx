// One deleted record in the trash: what it is, when it was deleted and when it goes for good, and
// the two ways out of the trash.
import { Icon } from '../../ui/Icon';
import type { TrashItem } from '../../core/trash';
import { TRASH_KIND_LOOK } from '../../ui/trashKindLook';
import { deletedWhen, exactTime, purgedWhen } from './trashTimes';

type Props = {
  item: TrashItem;
  now: number;
  busy: boolean;
  onRestore: () => void;
  onDeleteForever: () => void;
};

export function TrashRow({ item, now, busy, onRestore, onDeleteForever }: Props) {
  const { word, icon } = TRASH_KIND_LOOK[item.kind];
  const title = item.title || 'Untitled';
  return (
    <li
      aria-label={`${word}: ${title}`}
      className="flex flex-col gap-3 rounded-xl border border-white/10 bg-card-bg p-4 lg:flex-row lg:items-center"
    >
      <div className="flex min-w-0 flex-1 items-center gap-3">
        <span className="flex size-10 shrink-0 items-center justify-center rounded-lg bg-white/5 text-primary">
          <Icon name={icon} size={20} />
        </span>
        <div className="min-w-0">
          <p className="truncate font-medium text-white">{title}</p>
          <p className="text-xs text-white/40">
            <span className="text-white/60">{word}</span>
            {' · '}
            <time dateTime={item.deleted_at} title={exactTime(item.deleted_at)}>
              {deletedWhen(item.deleted_at, now)}
            </time>
            {item.purge_at && (
              <>
                {' · '}
                <time dateTime={item.purge_at} title={exactTime(item.purge_at)}>
                  {purgedWhen(item.purge_at, now)}
                </time>
              </>
            )}
          </p>
        </div>
      </div>
      <div className="flex shrink-0 gap-2 pl-13 lg:pl-0">
        <button
          type="button"
          disabled={busy}
          onClick={onRestore}
          aria-label={`Restore ${title}`}
          className="flex items-center gap-1.5 rounded-lg border border-primary/30 bg-primary/10 px-3 py-1.5 text-sm text-primary transition hover:bg-primary/20 disabled:cursor-wait disabled:opacity-50"
        >
          <Icon name="restore_from_trash" size={16} />
          Restore
        </button>
        <button
          type="button"
          disabled={busy}
          onClick={onDeleteForever}
          aria-label={`Delete ${title} forever`}
          className="rounded-lg border border-red-500/20 bg-red-500/10 px-3 py-1.5 text-sm text-red-400 transition hover:bg-red-500/20 disabled:cursor-wait disabled:opacity-50"
        >
          Delete forever
        </button>
      </div>
    </li>
  );
}
