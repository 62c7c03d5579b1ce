// Pure edits of the board model: search, replacing, removing and moving cards between columns.
import type { BoardColumn, BoardTask } from './taskRecords';

const COLUMN_PREFIX = 'column-';

export const dropAreaId = (columnId: string) => `${COLUMN_PREFIX}${columnId}`;

// The lower-case title and description of each card, made once per card record rather than on every keystroke.
const lowered = new WeakMap<BoardTask, [string, string]>();

function loweredText(task: BoardTask): [string, string] {
  let text = lowered.get(task);
  if (!text) lowered.set(task, (text = [task.title.toLowerCase(), task.description.toLowerCase()]));
  return text;
}

/** Every column stays; only cards whose title or description holds the text, case aside. */
export function searchBoard(board: BoardColumn[], text: string): BoardColumn[] {
  if (!text) return board;
  const needle = text.toLowerCase();
  return board.map((column) => ({
    ...column,
    tasks: column.tasks.filter((task) => {
      const [title, description] = loweredText(task);
      return title.includes(needle) || description.includes(needle);
    }),
  }));
}

export function allTasks(board: BoardColumn[]): BoardTask[] {
  return board.flatMap((column) => column.tasks);
}

export function columnHolding(board: BoardColumn[], taskId: string): BoardColumn | undefined {
  return board.find((column) => column.tasks.some((task) => task.id === taskId));
}

export function findCard(board: BoardColumn[], taskId: string): BoardTask | undefined {
  for (const column of board) {
    const card = column.tasks.find((task) => task.id === taskId);
    if (card) return card;
  }
  return undefined;
}

/** A drop area names its column after the prefix; any other target is a card, standing in its column. */
export function targetColumn(board: BoardColumn[], targetId: string): BoardColumn | undefined {
  if (targetId.startsWith(COLUMN_PREFIX)) {
    const column = board.find((c) => c.id === targetId.slice(COLUMN_PREFIX.length));
    if (column) return column;
  }
  return columnHolding(board, targetId);
}

/** The board after the dragged card passed over a target: appended to another column, else unchanged. */
export function dragOver(board: BoardColumn[], taskId: string, targetId: string | null): BoardColumn[] {
  if (targetId === null) return board;
  const source = columnHolding(board, taskId);
  const target = targetColumn(board, targetId);
  if (!source || !target || target.id === source.id) return board;
  const card = source.tasks.find((task) => task.id === taskId)!;
  return board.map((column) => {
    if (column.id === source.id) return { ...column, tasks: column.tasks.filter((task) => task.id !== taskId) };
    if (column.id === target.id) return { ...column, tasks: [...column.tasks, card] };
    return column;
  });
}

/** Where a dropped card now stands, for the move request. */
export function placeOf(board: BoardColumn[], taskId: string): { column_id: string; position: number } | null {
  const column = columnHolding(board, taskId);
  if (!column) return null;
  return { column_id: column.id, position: column.tasks.findIndex((task) => task.id === taskId) };
}

// Columns that do not hold the card are kept as they are, so that their lists are not drawn again.
export function replaceCard(board: BoardColumn[], card: BoardTask): BoardColumn[] {
  return board.map((column) =>
    column.tasks.some((task) => task.id === card.id)
      ? { ...column, tasks: column.tasks.map((task) => (task.id === card.id ? card : task)) }
      : column,
  );
}

export function removeCard(board: BoardColumn[], taskId: string): BoardColumn[] {
  return board.map((column) =>
    column.tasks.some((task) => task.id === taskId)
      ? { ...column, tasks: column.tasks.filter((task) => task.id !== taskId) }
      : column,
  );
}

export function appendToFirst(board: BoardColumn[], card: BoardTask): BoardColumn[] {
  return board.map((column, index) => (index === 0 ? { ...column, tasks: [...column.tasks, card] } : column));
}
