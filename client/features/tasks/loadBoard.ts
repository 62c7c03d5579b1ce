// The board's load: the columns (seeded once on an empty service) and the tasks, fetched side by
// side, as one board.
import { earlyRequest } from '../../core/earlyRequest';
import { readOffThread } from '../../core/offThread';
import { boardOf, placedCards } from './boardMapping';
import type { BoardColumn, Column } from './taskRecords';
import { taskListPath, tasksService } from './tasksService';

export const defaultColumns = ['On Deck', 'In Progress', 'Done'] as const;

// Loads that overlap (a reload while the first is still seeding) share one seeding, so an
// empty service never gets the default columns twice.
let seeding: Promise<Column[]> | null = null;

async function seedDefaultColumns(): Promise<Column[]> {
  for (const [position, name] of defaultColumns.entries()) {
    await tasksService.createColumn({ name, position });
  }
  return tasksService.getColumns();
}

async function columnsOrSeeded(): Promise<Column[]> {
  const columns = await tasksService.getColumns();
  if (columns.length > 0) return columns;
  if (!seeding) seeding = seedDefaultColumns().finally(() => (seeding = null));
  return seeding;
}

const startBoardWorker = () => new Worker(new URL('./boardWorker.ts', import.meta.url), { type: 'module' });

// A listing of thousands of tasks is megabytes: fetched, parsed and made into cards off the main thread.
const cardsOfListing = () => readOffThread(taskListPath(), startBoardWorker, placedCards);

export async function loadBoard(): Promise<BoardColumn[]> {
  // A service without columns has no tasks either, so the tasks need not wait for the seeding.
  const [columns, cards] = await Promise.all([columnsOrSeeded(), cardsOfListing()]);
  return boardOf(columns, cards);
}

/** The board's first load, begun as "/tasks" is entered. */
export const boardRequest = earlyRequest(loadBoard);
