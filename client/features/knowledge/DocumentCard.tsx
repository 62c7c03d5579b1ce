// One document in the grid: glyph and type, title, the first three tags, author, views and age.
import { memo } from 'react';
import { Icon } from '../../ui/Icon';
import type { DocumentItem } from './knowledgeRecords';

type Props = { item: DocumentItem; onOpen: (item: DocumentItem) => void };

export const DocumentCard = memo(function DocumentCard({ item, onOpen }: Props) {
  return (
    <button
      type="button"
      onClick={() => onOpen(item)}
      aria-label={item.title}
      className="group flex h-full w-full flex-col rounded-xl border border-white/5 bg-card-bg p-6 text-left transition-colors hover:border-primary/30"
    >
      <div className="mb-4 flex items-start justify-between gap-3">
        <span className="flex size-12 shrink-0 items-center justify-center rounded-lg bg-primary/10 text-primary transition-colors group-hover:bg-primary/20">
          <Icon name={item.icon} size={24} />
        </span>
        <span className="rounded bg-white/5 px-2 py-1 font-mono text-xs text-white/40 uppercase">{item.type}</span>
      </div>
      <h3 className="mb-3 line-clamp-2 min-h-12 leading-6 font-semibold break-words text-white transition-colors group-hover:text-primary">
        {item.title}
      </h3>
      {/* One line of tags and two of title: every card is as tall as the others, so a long grid
          needs no measuring. */}
      <div className="mb-4 flex h-5 flex-wrap gap-2 overflow-hidden">
        {item.tags.slice(0, 3).map((tag, index) => (
          <span
            key={`${index}-${tag}`}
            className="max-w-full truncate rounded-full bg-white/5 px-2 py-0.5 text-xs text-white/60"
          >
            #{tag}
          </span>
        ))}
      </div>
      <div className="mt-auto flex items-center justify-between gap-2 border-t border-white/5 pt-4 text-xs text-white/40">
        <span className="flex min-w-0 items-center gap-1">
          <Icon name="person" size={16} />
          <span className="truncate">{item.author}</span>
        </span>
        <span className="flex shrink-0 items-center gap-3">
          <span className="flex items-center gap-1" aria-label={`${item.views} views`}>
            <Icon name="visibility" size={16} />
            {item.views}
          </span>
          <span>{item.lastModified}</span>
        </span>
      </div>
    </button>
  );
});
