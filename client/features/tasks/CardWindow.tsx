// A column's cards. A long column is drawn only near its scrolled view, each card at its measured
// place, so that thousands of cards cost what a screenful does; a short one is drawn whole.
import { defaultRangeExtractor, useVirtualizer, type Range } from '@tanstack/react-virtual';
import { useCallback } from 'react';
import { useDraggedCard } from './BoardDragContext';
import { TaskCardView } from './TaskCardView';
import type { BoardTask } from './taskRecords';

// Up to this many cards a column is drawn whole: cheap enough, and laid out by the page alone.
const WHOLE_COLUMN_LIMIT = 50;
// A card without picture; pictures and long texts are measured once drawn.
const ESTIMATED_CARD_HEIGHT = 190;
const CARD_GAP = 16;
// Cards drawn beyond each edge of the view, so that a quick scroll or a Tab to the next card finds it there.
const OVERSCAN = 4;

type CardWindowProps = {
  tasks: BoardTask[];
  scroller: HTMLElement | null;
  isActive: boolean;
  onOpen: (task: BoardTask) => void;
};

export function CardWindow(props: CardWindowProps) {
  return props.tasks.length > WHOLE_COLUMN_LIMIT ? <WindowedCards {...props} /> : <WholeColumn {...props} />;
}

function WholeColumn({ tasks, isActive, onOpen }: CardWindowProps) {
  return (
    <>
      {tasks.map((task) => (
        <TaskCardView key={task.id} task={task} isActive={isActive} onClick={onOpen} />
      ))}
    </>
  );
}

/** The dragged card is always drawn, so that the overlay can glide to its place when it is dropped. */
function WindowedCards({ tasks, scroller, isActive, onOpen }: CardWindowProps) {
  const dragged = useDraggedCard();
  const draggedIndex = dragged === null ? -1 : tasks.findIndex((task) => task.id === dragged);
  // The client is not built with the React Compiler, whose memoising this rule guards against.
  // eslint-disable-next-line react-hooks/incompatible-library
  const virtualizer = useVirtualizer({
    count: tasks.length,
    getScrollElement: () => scroller,
    estimateSize: () => ESTIMATED_CARD_HEIGHT,
    gap: CARD_GAP,
    overscan: OVERSCAN,
    getItemKey: useCallback((index: number) => tasks[index].id, [tasks]),
    rangeExtractor: useCallback(
      (range: Range) => withIndex(defaultRangeExtractor(range), draggedIndex),
      [draggedIndex],
    ),
  });
  return (
    <div className="relative w-full shrink-0" style={{ height: virtualizer.getTotalSize() }}>
      {virtualizer.getVirtualItems().map((item) => (
        <div
          key={item.key}
          ref={virtualizer.measureElement}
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
