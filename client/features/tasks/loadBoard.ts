// The board's load: the columns (the defaults asked for when there are none) and the tasks, fetched
// side by side, as one board.
import { earlyRequest } from '../../core/earlyRequest';
import { readOffThread } from '../../core/offThread';
import { boardOf, placedCards } from './boardMapping';
import type { BoardColumn, Column } from './taskRecords';
import { taskListPath, tasksService } from './tasksService';

// The service creates the defaults only for a user without columns, once however many windows ask;
// loads of this window that overlap (a reload while the first is still seeding) still ask only once.
let seeding: Promise<Column[]> | null = null;

async function columnsOrSeeded(): Promise<Column[]> {
  const columns = await tasksService.getColumns();
  if (columns.length > 0) return columns;
  if (!seeding) seeding = tasksService.seedDefaultColumns().finally(() => (seeding = null));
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
