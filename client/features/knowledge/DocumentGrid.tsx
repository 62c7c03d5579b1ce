// The grid of shown documents: one, two or three to a row by window width. A long list is drawn only
// near the scrolled view, row by row, so thousands of documents cost what a screenful does.
import { useVirtualizer } from '@tanstack/react-virtual';
import { memo, useCallback, useLayoutEffect, useRef, useState } from 'react';
import { Icon } from '../../ui/Icon';
import { useMinWidth } from '../../ui/useMinWidth';
import { DocumentCard } from './DocumentCard';
import type { DocumentItem } from './knowledgeRecords';

// Up to this many documents the grid is drawn whole and laid out by the page alone.
const WHOLE_GRID_LIMIT = 60;
const ESTIMATED_ROW_HEIGHT = 250;
const ROW_GAP = 24;
const OVERSCAN = 1;

type Props = { items: DocumentItem[]; scroller: HTMLElement | null; onOpen: (item: DocumentItem) => void };

/** Drawn again only when the shown documents change, not on every key typed into the search. */
export const DocumentGrid = memo(function DocumentGrid(props: Props) {
  if (props.items.length === 0) return <NoDocuments />;
  return (
    <div className="animate-fade-in">
      {props.items.length > WHOLE_GRID_LIMIT ? <WindowedGrid {...props} /> : <WholeGrid {...props} />}
    </div>
  );
});

const gridLook = 'grid grid-cols-1 gap-6 md:grid-cols-2 lg:grid-cols-3';

// Cards are keyed by their place, not their document: as the search narrows the grid, the cards
// already drawn take the new documents' texts instead of being made anew.
function WholeGrid({ items, onOpen }: Props) {
  return (
    <div className={gridLook}>
      {items.map((item, place) => (
        <DocumentCard key={place} item={item} onOpen={onOpen} />
      ))}
    </div>
  );
}

function WindowedGrid({ items, scroller, onOpen }: Props) {
  const medium = useMinWidth(768);
  const large = useMinWidth(1024);
  const perRow = large ? 3 : medium ? 2 : 1;
  const rows = Math.ceil(items.length / perRow);
  const grid = useRef<HTMLDivElement>(null);
  // Where the grid starts inside the scrolled body, which also holds the tiles and the filters.
  const [offset, setOffset] = useState(0);
  // Every card is as tall as the others (see DocumentCard), so the first drawn row gives every
  // row's height, and no row is measured again.
  const [rowHeight, setRowHeight] = useState(ESTIMATED_ROW_HEIGHT);
  const measured = useRef(false);
  const measureRow = useCallback((row: HTMLDivElement | null) => {
    if (!row || measured.current) return;
    measured.current = true;
    setRowHeight(row.offsetHeight || ESTIMATED_ROW_HEIGHT);
  }, []);
  useLayoutEffect(() => {
    if (grid.current && scroller) {
      setOffset(grid.current.getBoundingClientRect().top - scroller.getBoundingClientRect().top + scroller.scrollTop);
    }
  }, [scroller, perRow]);
  // The client is not built with the React Compiler, whose memoising this rule guards against.
  // eslint-disable-next-line react-hooks/incompatible-library
  const virtualizer = useVirtualizer({
    count: rows,
    getScrollElement: () => scroller,
    estimateSize: () => rowHeight,
    gap: ROW_GAP,
    overscan: OVERSCAN,
    scrollMargin: offset,
  });
  useLayoutEffect(() => virtualizer.measure(), [virtualizer, rowHeight]);
  return (
    <div ref={grid} className="relative w-full" style={{ height: virtualizer.getTotalSize() }}>
      {virtualizer.getVirtualItems().map((row) => (
        <div
          key={row.key}
          ref={measureRow}
          className={`absolute top-0 left-0 w-full ${gridLook}`}
          style={{ transform: `translateY(${row.start - offset}px)` }}
        >
          {items.slice(row.index * perRow, row.index * perRow + perRow).map((item, place) => (
            <DocumentCard key={place} item={item} onOpen={onOpen} />
          ))}
        </div>
      ))}
    </div>
  );
}

function NoDocuments() {
  return (
    <div className="flex flex-col items-center justify-center py-16 text-center">
      <Icon name="search_off" size={64} className="mb-4 text-white/10" />
      <p className="text-lg text-white/60">No documents found</p>
      <p className="mt-1 text-sm text-white/40">Try adjusting your search or filters</p>
    </div>
  );
}
