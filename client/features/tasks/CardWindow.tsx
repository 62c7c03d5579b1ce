// A column's cards. A long column is drawn only near its scrolled view, each card at its measured
// place, so that thousands of cards cost what a screenful does; a short one is drawn whole.
import { defaultRangeExtractor, useVirtualizer, type Range, type Virtualizer } from '@tanstack/react-virtual';
import { useCallback, type RefObject } from 'react';
import { useDraggedCard } from './BoardDragContext';
import { TaskCardView } from './TaskCardView';
import type { BoardTask } from './taskRecords';

// Up to this many cards a column is drawn whole: cheap enough, and laid out by the page alone.
const WHOLE_COLUMN_LIMIT = 50;
// A card without picture and with a three-line description; the others are measured once drawn.
const ESTIMATED_CARD_HEIGHT = 230;
const CARD_GAP = 16;
// Cards drawn beyond each edge of the view, so that a quick scroll or a Tab to the next card finds it there.
const OVERSCAN = 2;

export type CardWindowState = Virtualizer<HTMLElement, Element> | null;

/**
 * The window over a column's cards, or null for a column drawn whole. It must be called by the
 * component that draws `scroller`: that element is then in place when the window first looks for
 * it, so the first drawing already holds the cards in view instead of waiting for a second one.
 * The dragged card is always drawn, so that the overlay can glide to its place when it is dropped.
 */
export function useCardWindow(tasks: BoardTask[], scroller: RefObject<HTMLElement | null>): CardWindowState {
  const windowed = tasks.length > WHOLE_COLUMN_LIMIT;
  const dragged = useDraggedCard();
  const draggedIndex = !windowed || dragged === null ? -1 : tasks.findIndex((task) => task.id === dragged);
  // The client is not built with the React Compiler, whose memoising this rule guards against.
  // eslint-disable-next-line react-hooks/incompatible-library
  const virtualizer = useVirtualizer({
    enabled: windowed,
    count: windowed ? tasks.length : 0,
    getScrollElement: () => scroller.current,
    // Until the column is measured: as tall as the window, which the column never exceeds.
    initialRect: { width: 0, height: typeof window === 'undefined' ? 0 : window.innerHeight },
    estimateSize: () => ESTIMATED_CARD_HEIGHT,
    gap: CARD_GAP,
    overscan: OVERSCAN,
    getItemKey: useCallback((index: number) => tasks[index].id, [tasks]),
    rangeExtractor: useCallback(
      (range: Range) => withIndex(defaultRangeExtractor(range), draggedIndex),
      [draggedIndex],
    ),
  });
  return windowed ? virtualizer : null;
}

type CardWindowProps = {
  tasks: BoardTask[];
  cardWindow: CardWindowState;
  isActive: boolean;
  onOpen: (task: BoardTask) => void;
};

export function CardWindow({ tasks, cardWindow, isActive, onOpen }: CardWindowProps) {
  if (!cardWindow) {
    return (
      <>
        {tasks.map((task) => (
          <TaskCardView key={task.id} task={task} isActive={isActive} onClick={onOpen} />
        ))}
      </>
    );
  }
  return (
    <div className="relative w-full shrink-0" style={{ height: cardWindow.getTotalSize() }}>
      {cardWindow.getVirtualItems().map((item) => (
        <div
          key={item.key}
          ref={cardWindow.measureElement}
          data-index={item.index}
          className="absolute top-0 left-0 w-full"
          style={{ transform: `translateY(${item.start}px)` }}
        >
          <TaskCardView task={tasks[item.index]} isActive={isActive} onClick={onOpen} />
        </div>
      ))}
    </div>
  );
}

/** The drawn indexes with `index` among them, in order. */
function withIndex(indexes: number[], index: number): number[] {
  if (index < 0 || indexes.includes(index)) return indexes;
  return [...indexes, index].sort((a, b) => a - b);
}
