// The search field and the fixed row of category filters, each with its count over every document.
import { memo } from 'react';
import { Icon } from '../../ui/Icon';
import { categories, type CategoryId } from './knowledgeRecords';
import { useSearchAfterPaint } from './useSearchAfterPaint';

type Props = {
  /** The search the grid shows; the field starts with it when it is drawn again after a reload. */
  search: string;
  /** Told the search after each typed key's frame has been painted. */
  onSearch: (text: string) => void;
  category: CategoryId;
  onCategory: (id: CategoryId) => void;
  counts: Record<CategoryId, number>;
};

/**
 * Drawn again when the category or the counts change, not as the grid follows the typing: the search
 * is read when the field is first drawn only.
 */
export const SearchAndFilters = memo(function SearchAndFilters({
  search,
  onSearch,
  category,
  onCategory,
  counts,
}: Props) {
  return (
    <div className="flex animate-slide-in-left flex-col gap-4 md:flex-row md:items-center">
      <SearchField initial={search} onSearch={onSearch} />
      <div role="group" aria-label="Categories" className="flex min-w-0 gap-2 overflow-x-auto pb-1">
        {categories.map((entry) => {
          const chosen = entry.id === category;
          return (
            <button
              key={entry.id}
              type="button"
              aria-pressed={chosen}
              onClick={() => onCategory(entry.id)}
              className={`flex shrink-0 items-center gap-2 rounded-xl border px-4 py-3 text-sm whitespace-nowrap transition-colors ${
                chosen
                  ? 'border-primary/50 bg-primary/10 text-primary'
                  : 'border-transparent bg-white/5 text-white/60 hover:bg-white/10'
              }`}
            >
              <Icon name={entry.icon} size={18} />
              {entry.name}
              <span className="opacity-60">({counts[entry.id]})</span>
            </button>
          );
        })}
      </div>
    </div>
  );
}, drawnAgainFor);

function drawnAgainFor(before: Props, after: Props): boolean {
  return (
    before.onSearch === after.onSearch &&
    before.category === after.category &&
    before.onCategory === after.onCategory &&
    before.counts === after.counts
  );
}

function SearchField({ initial, onSearch }: { initial: string; onSearch: (text: string) => void }) {
  const follow = useSearchAfterPaint(onSearch);
  return (
    <label className="relative block min-w-0 md:w-80 md:shrink-0 lg:w-96">
      <span className="sr-only">Search documents</span>
      <Icon
        name="search"
        size={20}
        className="pointer-events-none absolute top-1/2 left-3 -translate-y-1/2 text-white/40"
      />
      <input
        type="search"
        defaultValue={initial}
        onChange={(event) => follow(event.target.value)}
        placeholder="Search documents, tags..."
        className="w-full rounded-xl border border-white/10 bg-card-bg py-3 pr-4 pl-10 text-sm text-ink placeholder-white/30 outline-none transition-colors focus:border-primary/50"
      />
    </label>
  );
}
