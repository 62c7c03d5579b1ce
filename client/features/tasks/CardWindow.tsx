// A column's cards in their usual flow: every card of a short column; of a long one, the drawn
// cards with a spacer for each run of cards between them, so the column scrolls as if all were there.
import type { CardWindowState } from './useCardWindow';
import { TaskCardView } from './TaskCardView';
import type { BoardTask } from './taskRecords';

type CardWindowProps = {
  tasks: BoardTask[];
  cardWindow: CardWindowState | null;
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
    <>
      {cardWindow.slots.map((slot) =>
        'card' in slot ? (
          <TaskCardView
            key={tasks[slot.card].id}
            task={tasks[slot.card]}
            isActive={isActive}
            onClick={onOpen}
            observe={cardWindow.observe}
          />
        ) : (
          // Keyed by the card it stands after, so a card drawn in its place keeps its own key.
          <div key={`from-${slot.from}`} aria-hidden className="shrink-0" style={{ height: slot.height }} />
        ),
      )}
    </>
  );
}
