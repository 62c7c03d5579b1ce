// A card in a board column: draggable and a drop target by its task id, and a button that opens the task.
import { useSortable } from '@dnd-kit/sortable';
import { memo, useCallback } from 'react';
import { cardSurface, TaskCardBody } from './TaskCardBody';
import type { BoardTask } from './taskRecords';
import type { Observe } from './useCardWindow';

// Cards making room for a dragged one slide over 200 ms.
const shifting = { duration: 200, easing: 'ease' };

// `onClick` is handed the card, so that one callback serves every card and a card is drawn again
// only when its task, its column's look or its drag state changes.
// `observe`, given in long columns, measures the card once it is drawn.
type TaskCardViewProps = {
  task: BoardTask;
  isActive: boolean;
  onClick: (task: BoardTask) => void;
  observe?: Observe;
};

export const TaskCardView = memo(function TaskCardView({ task, isActive, onClick, observe }: TaskCardViewProps) {
  const { attributes, listeners, setNodeRef, transform, transition, isDragging } = useSortable({
    id: task.id,
    transition: shifting,
  });
  const node = useCallback(
    (element: HTMLElement | null) => {
      setNodeRef(element);
      if (!element || !observe) return;
      const stop = observe(element, task);
      return () => {
        stop();
        setNodeRef(null);
      };
    },
    [setNodeRef, observe, task],
  );
  return (
    <div
      ref={node}
      {...attributes}
      {...listeners}
      aria-label={task.title}
      aria-roledescription="task card"
      data-task-id={task.id}
      onClick={() => onClick(task)}
      onKeyDown={(event) => {
        if (event.key !== 'Enter' && event.key !== ' ') return;
        event.preventDefault();
        onClick(task);
      }}
      style={{
        transform: transform ? `translate3d(${transform.x}px, ${transform.y}px, 0)` : undefined,
        transition,
        opacity: isDragging ? 0.5 : 1,
      }}
      className={`${cardSurface(isActive)} cursor-pointer touch-none transition-[border-color,box-shadow,translate] hover:-translate-y-0.5 hover:border-primary/50 hover:shadow-lg hover:shadow-primary/5 focus-visible:outline-2 focus-visible:outline-primary`}
    >
      <TaskCardBody task={task} />
    </div>
  );
});
