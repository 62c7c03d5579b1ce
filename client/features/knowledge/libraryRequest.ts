// The library's listing, read off the main thread; its first load begins as "/knowledge" is
// entered, beside the screen's code.
import { earlyRequest } from '../../core/earlyRequest';
import { readSummarizedOffThread, type SummarizedListing } from '../../core/offThread';
import { libraryOverview, toSummaryItems, type LibraryOverview } from './documentItems';
import { knowledgePaths, type DocumentItem } from './knowledgeRecords';

const startLibraryWorker = () => new Worker(new URL('./libraryWorker.ts', import.meta.url), { type: 'module' });

/** The tiles' figures and the filters' counts first, then the documents themselves. */
export type LibraryListing = SummarizedListing<DocumentItem, LibraryOverview>;

/** The listing without the documents' texts: what the library's grid and figures need. */
export const loadLibrary = (): Promise<LibraryListing> =>
  readSummarizedOffThread(knowledgePaths.summaries, startLibraryWorker, toSummaryItems, libraryOverview);

export const libraryRequest = earlyRequest(loadLibrary);
