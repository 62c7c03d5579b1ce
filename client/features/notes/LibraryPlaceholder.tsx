// The library in grey while it loads: the side list's rows and a grid of note cards.
import { Bar, PlaceholderFrame } from '../../ui/Placeholders';
import { ListRowPlaceholder } from './ListRowPlaceholder';
import { NoteCardPlaceholder } from './NoteCardPlaceholder';

export function LibraryPlaceholder() {
  return (
    <div className="flex h-full w-full" data-testid="notes-loading">
      <div className="hidden w-70 shrink-0 flex-col gap-2 border-r border-white/5 p-4 md:flex">
        <PlaceholderFrame className="mb-4">
          <Bar className="h-10 w-full" />
        </PlaceholderFrame>
        {[0, 1, 2, 3].map((i) => (
          <ListRowPlaceholder key={i} />
        ))}
      </div>
      <div className="flex-1 overflow-hidden p-6">
        <PlaceholderFrame className="mb-6 flex justify-between">
          <Bar className="h-8 w-40" />
          <Bar className="h-8 w-24" />
        </PlaceholderFrame>
        <PlaceholderFrame className="mb-6">
          <Bar className="h-10 w-64" />
        </PlaceholderFrame>
        <div className="grid grid-cols-1 gap-6 md:grid-cols-2 lg:grid-cols-3">
          {[0, 1, 2, 3, 4, 5].map((i) => (
            <NoteCardPlaceholder key={i} />
          ))}
        </div>
      </div>
    </div>
  );
}
