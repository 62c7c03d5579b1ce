// The board in its two layouts: every column side by side, or one column under tabs on narrow windows.
import { ColumnBadge, ColumnDropArea, ACTIVE_COLUMN_ID } from './ColumnDropArea';
import type { BoardColumn, BoardTask } from './taskRecords';
import { useColumnsInTurn } from './useColumnsInTurn';

type WideProps = { columns: BoardColumn[]; onOpen: (task: BoardTask) => void };

export function WideBoard({ columns, onOpen }: WideProps) {
  const drawn = useColumnsInTurn(columns.length);
  return (
    <div className="flex h-full gap-8 overflow-x-auto px-6 pb-6">
      {columns.map((column, index) => (
        <section
          key={column.id}
          aria-label={column.title}
          className="flex w-64 min-w-64 animate-fade-in flex-col"
          style={{ animationDelay: `${index * 0.1}s` }}
        >
          <header className="mb-4 flex items-center justify-between border-b border-white/10 pb-3">
            <h2
              className={`font-serif text-2xl italic ${column.id === ACTIVE_COLUMN_ID ? 'text-primary' : 'text-white'}`}
            >
              {column.title}
            </h2>
            <ColumnBadge column={column} />
          </header>
          <ColumnDropArea column={column} onOpen={onOpen} withheld={index >= drawn} />
        </section>
      ))}
    </div>
  );
}

type NarrowProps = WideProps & { chosen: string; onChoose: (id: string) => void };

export function NarrowBoard({ columns, chosen, onChoose, onOpen }: NarrowProps) {
  const column = columns.find((c) => c.id === chosen);
  return (
    <div className="flex h-full flex-col px-4 pb-4">
      <div role="tablist" className="mb-4 flex gap-2 overflow-x-auto pb-1">
        {columns.map((c) => (
          <button
            key={c.id}
            type="button"
            role="tab"
            aria-selected={c.id === chosen}
            onClick={() => onChoose(c.id)}
            className={`shrink-0 rounded-full px-4 py-1.5 text-sm whitespace-nowrap transition ${
              c.id === chosen ? 'bg-primary font-bold text-black' : 'bg-white/5 text-white/60'
            }`}
          >
            {`${c.title} (${c.tasks.length})`}
          </button>
        ))}
      </div>
      {column && (
        <section aria-label={column.title} className="flex min-h-0 flex-1 flex-col">
          <header className="mb-3 flex items-center justify-between">
            <h2 className="font-serif text-xl text-white italic">{column.title}</h2>
            <ColumnBadge column={column} />
          </header>
          <ColumnDropArea column={column} onOpen={onOpen} />
        </section>
      )}
    </div>
  );
}
