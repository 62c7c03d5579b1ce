// Reads the library's listing on a worker thread: parsed, made into the grid's entries and summed
// up for the tiles and filters.
import { serveOffThread } from '../../core/offThreadWorker';
import { libraryOverview, toSummaryItems } from './documentItems';

serveOffThread(toSummaryItems, libraryOverview);
