// The library's listing, read off the main thread; its first load begins as "/knowledge" is
// entered, beside the screen's code.
import { earlyRequest } from '../../core/earlyRequest';
import { readOffThread } from '../../core/offThread';
import { toSummaryItems } from './documentItems';
import { knowledgePaths, type DocumentItem } from './knowledgeRecords';

const startLibraryWorker = () => new Worker(new URL('./libraryWorker.ts', import.meta.url), { type: 'module' });

/** The listing without the documents' texts: what the library's grid and figures need. */
export const loadLibrary = (): Promise<DocumentItem[]> =>
  readOffThread(knowledgePaths.summaries, startLibraryWorker, toSummaryItems);

export const libraryRequest = earlyRequest(loadLibrary);
