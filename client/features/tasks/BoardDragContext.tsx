// The one drag-and-drop context of the board: pointer drags (mouse, touch, pen) past 8 px,
// rectangle-intersection targets, cards moving between columns while dragged, and the overlay copy.
import {
  DndContext,
  DragOverlay,
  PointerSensor,
  useSensor,
  useSensors,
  type DragEndEvent,
  type DragOverEvent,
  type DragStartEvent,
} from '@dnd-kit/core';
import { createContext, useContext, useState, type Dispatch, type ReactNode, type SetStateAction } from 'react';
import { boardCollisions } from './boardCollisions';
import { dragOver, findCard } from './boardEdits';
import { cardSurface, TaskCardBody } from './TaskCardBody';
import type { BoardColumn } from './taskRecords';

const dropAnimation = { duration: 250, easing: 'ease' };

// The dragged card's id for the column lists, which keep that card drawn while it is out of view.
// Unlike the facility's own context it changes only when a drag starts or ends, not on every move.
const DraggedCard = createContext<string | null>(null);

export function useDraggedCard(): string | null {
  return useContext(DraggedCard);
}

type BoardDragContextProps = {
  board: BoardColumn[];
  setBoard: Dispatch<SetStateAction<BoardColumn[]>>;
  onStarted: () => void;
  /** Every drag ends in exactly one of these two. */
  onDropped: (taskId: string) => void;
  onCancelled: () => void;
  children: ReactNode;
};

export function BoardDragContext({
  board,
  setBoard,
  onStarted,
  onDropped,
  onCancelled,
  children,
}: BoardDragContextProps) {
  const [dragged, setDragged] = useState<string | null>(null);
  const sensors = useSensors(useSensor(PointerSensor, { activationConstraint: { distance: 8 } }));
  const draggedTask = dragged ? findCard(board, dragged) : undefined;

  function start(event: DragStartEvent) {
    onStarted();
    setDragged(String(event.active.id));
  }

  function over(event: DragOverEvent) {
    const target = event.over ? String(event.over.id) : null;
    setBoard((current) => dragOver(current, String(event.active.id), target));
  }

  function end(event: DragEndEvent) {
    setDragged(null);
    if (event.over) onDropped(String(event.active.id));
    else onCancelled();
  }

  function cancel() {
    setDragged(null);
    onCancelled();
  }

  return (
    <DndContext
      sensors={sensors}
      collisionDetection={boardCollisions}
      onDragStart={start}
      onDragOver={over}
      onDragEnd={end}
      onDragCancel={cancel}
    >
      <DraggedCard.Provider value={dragged}>{children}</DraggedCard.Provider>
      <DragOverlay dropAnimation={dropAnimation}>
        {draggedTask ? (
          <div className={`${cardSurface(false)} pointer-events-none opacity-50`}>
            <TaskCardBody task={draggedTask} />
          </div>
        ) : null}
      </DragOverlay>
    </DndContext>
  );
}
