// The settings section of the trash: everything deleted, newest first, until it is restored, removed
// for good here, or purged by the service when its time is up.
import { EmptyNotice } from '../../ui/EmptyNotice';
import { ErrorBox } from '../../ui/ErrorBox';
import { Icon } from '../../ui/Icon';
import { Bar, PlaceholderFrame } from '../../ui/Placeholders';
import { SettingsCard, SettingsSection } from './SettingsCard';
import { TrashRow } from './TrashRow';
import { ALL, itemKey, useTrash } from './useTrash';

export function TrashSection() {
  const trash = useTrash();
  const { items, busy } = trash;
  return (
    <SettingsSection title="Trash" subtitle="Deleted items wait here until they are removed for good">
      <ErrorBox message={trash.error} />
      {items === null ? (
        <TrashPlaceholder />
      ) : items.length === 0 ? (
        <SettingsCard>
          <EmptyNotice icon="delete" title="The trash is empty" className="py-4">
            Deleted tasks, notes, documents, collections, columns and conversations wait here for a while, so they can
            be brought back.
          </EmptyNotice>
        </SettingsCard>
      ) : (
        <>
          <div className="flex items-center justify-between gap-4">
            <p className="text-sm text-white/60">
              {items.length === 1 ? '1 item' : `${items.length} items`}, newest first
            </p>
            <button
              type="button"
              disabled={busy.has(ALL)}
              onClick={trash.empty}
              className="flex shrink-0 items-center gap-1.5 rounded-lg border border-red-500/20 px-3 py-1.5 text-sm text-red-400 transition hover:bg-red-500/10 disabled:cursor-wait disabled:opacity-50"
            >
              <Icon name="delete_forever" size={16} />
              Empty trash
            </button>
          </div>
          <ul aria-label="Deleted items" className="flex flex-col gap-3">
            {items.map((item) => (
              <TrashRow
                key={itemKey(item)}
                item={item}
                now={trash.listedAt}
                busy={busy.has(itemKey(item)) || busy.has(ALL)}
                onRestore={() => void trash.restore(item)}
                onDeleteForever={() => trash.deleteForever(item)}
              />
            ))}
          </ul>
        </>
      )}
    </SettingsSection>
  );
}

function TrashPlaceholder() {
  return (
    <PlaceholderFrame className="flex flex-col gap-3">
      {[0, 1, 2].map((i) => (
        <div key={i} className="flex items-center gap-3 rounded-xl border border-white/10 bg-card-bg p-4">
          <Bar className="size-10" />
          <div className="flex-1">
            <Bar className="mb-2 h-4 w-40" />
            <Bar className="h-3 w-64" />
          </div>
        </div>
      ))}
    </PlaceholderFrame>
  );
}
