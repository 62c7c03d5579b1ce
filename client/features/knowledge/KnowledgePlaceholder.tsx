// The whole library in grey while it loads: header, tiles, search and filters, and six cards.
import { Bar, PlaceholderFrame } from '../../ui/Placeholders';
import { FigureCardPlaceholder } from './FigureCardPlaceholder';
import { DocumentGridPlaceholder } from './DocumentGridPlaceholder';

export function KnowledgePlaceholder() {
  return (
    <div data-testid="knowledge-loading" className="flex h-full min-h-0 flex-col">
      <PlaceholderFrame className="flex items-center justify-between gap-4 border-b border-white/5 px-4 py-4 sm:px-6">
        <div className="space-y-2">
          <Bar className="h-6 w-48" />
          <Bar className="h-4 w-64 max-w-[50vw]" />
        </div>
        <Bar className="h-10 w-40 shrink-0" />
      </PlaceholderFrame>
      <div className="min-h-0 flex-1 overflow-hidden">
        <div className="mx-auto flex max-w-7xl flex-col gap-8 p-4 sm:p-6">
          <div className="grid grid-cols-1 gap-4 md:grid-cols-4">
            {[0, 1, 2, 3].map((tile) => (
              <FigureCardPlaceholder key={tile} />
            ))}
          </div>
          <div className="flex flex-col gap-4 md:flex-row">
            <PlaceholderFrame className="flex-1">
              <Bar className="h-12 w-full" />
            </PlaceholderFrame>
            <PlaceholderFrame className="flex gap-2 overflow-hidden">
              <Bar className="h-12 w-32 shrink-0" />
              <Bar className="h-12 w-32 shrink-0" />
              <Bar className="h-12 w-32 shrink-0" />
            </PlaceholderFrame>
          </div>
          <DocumentGridPlaceholder />
        </div>
      </div>
    </div>
  );
}
