// A column's list of cards: one sortable list, drawn where it is scrolled to, and a drop target
// of its own for empty space.
import { useDroppable } from '@dnd-kit/core';
import { SortableContext, verticalListSortingStrategy } from '@dnd-kit/sortable';
import { memo, useCallback, useMemo, useRef } from 'react';
import { Icon } from '../../ui/Icon';
import { dropAreaId } from './boardEdits';
import { CardWindow } from './CardWindow';
import { useCardWindow } from './useCardWindow';
import type { BoardColumn, BoardTask } from './taskRecords';

// `withheld` keeps the cards undrawn for now (see useColumnsInTurn).
type ColumnDropAreaProps = { column: BoardColumn; onOpen: (task: BoardTask) => void; withheld?: boolean };

const NO_CARDS: BoardTask[] = [];

export const ACTIVE_COLUMN_ID = 'deepWork';

// Drawn again only when its own column changes: a card moving between two columns leaves the others alone.
export const ColumnDropArea = memo(function ColumnDropArea({ column, onOpen, withheld = false }: ColumnDropAreaProps) {
  const { setNodeRef, isOver } = useDroppable({ id: dropAreaId(column.id) });
  const scroller = useRef<HTMLDivElement | null>(null);
  const area = useCallback(
    (node: HTMLDivElement | null) => {
      scroller.current = node;
      setNodeRef(node);
    },
    [setNodeRef],
  );
  const tasks = withheld ? NO_CARDS : column.tasks;
  const cardWindow = useCardWindow(tasks, scroller);
  const everyId = useMemo(() => tasks.map((task) => task.id), [tasks]);
  // A long column's list holds only what is drawn: the facility's work on each drag step then
  // grows with the cards in view, not with the column.
  const ids = cardWindow ? cardWindow.items : everyId;
  return (
    <div
      ref={area}
      data-testid={`drop-${column.id}`}
      className={`flex min-h-[200px] flex-1 flex-col gap-4 overflow-y-auto rounded-xl p-1 transition-all duration-200 ${
        isOver ? 'scale-[1.01] bg-primary/10 ring-2 ring-primary/50' : ''
      }`}
    >
      {/* Named by the column, so that a card's column can be told from the card alone. */}
      <SortableContext id={column.id} items={ids} strategy={verticalListSortingStrategy}>
        <CardWindow tasks={tasks} cardWindow={cardWindow} isActive={column.id === ACTIVE_COLUMN_ID} onOpen={onOpen} />
      </SortableContext>
      {column.tasks.length === 0 && (
        <div className="flex flex-1 flex-col items-center justify-center gap-2 rounded-xl border-2 border-dashed border-white/10 p-6 text-sm text-white/30">
          <Icon name="drag_indicator" />
          Drop tasks here
        </div>
      )}
    </div>
  );
});

/** The count as at least two digits, or "ACTIVE" for the active column. */
export function ColumnBadge({ column }: { column: BoardColumn }) {
  if (column.id === ACTIVE_COLUMN_ID)
    return <span className="rounded bg-primary px-2 py-0.5 text-[10px] font-bold text-black">ACTIVE</span>;
  return (
    <span className="rounded bg-white/5 px-2 py-0.5 font-mono text-xs text-white/30">
      {String(column.tasks.length).padStart(2, '0')}
    </span>
  );
}
