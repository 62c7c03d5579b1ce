// The four summary tiles, counted over every document whatever the search and filter.
import { memo } from 'react';
import { Icon } from '../../ui/Icon';
import type { LibraryFigures } from './documentItems';

type Tile = { label: string; value: number; icon: string; colour: string };

function KnowledgeStat({ label, value, icon, colour }: Tile) {
  return (
    <div
      role="group"
      aria-label={label}
      className="rounded-xl border border-white/5 bg-card-bg p-5 transition-colors hover:border-primary/30"
    >
      <div className="flex items-center gap-3">
        <Icon name={icon} size={24} className={colour} />
        <span className="text-2xl font-bold text-white">{value}</span>
      </div>
      <p className="mt-1 text-sm text-white/40">{label}</p>
    </div>
  );
}

export const LibraryFiguresRow = memo(function LibraryFiguresRow({ figures }: { figures: LibraryFigures }) {
  const tiles: Tile[] = [
    { label: 'Total Documents', value: figures.total, icon: 'description', colour: 'text-[#60a5fa]' },
    { label: 'Total Views', value: figures.views, icon: 'visibility', colour: 'text-[#4ade80]' },
    { label: 'Contributors', value: figures.contributors, icon: 'group', colour: 'text-[#c084fc]' },
    { label: 'Updated Today', value: figures.updatedToday, icon: 'update', colour: 'text-primary' },
  ];
  return (
    <div className="grid animate-fade-in-scale grid-cols-1 gap-4 md:grid-cols-4">
      {tiles.map((tile) => (
        <KnowledgeStat key={tile.label} {...tile} />
      ))}
    </div>
  );
});
