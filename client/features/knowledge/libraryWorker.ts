// Reads the library's listing on a worker thread: parsed and made into the grid's entries.
import { serveOffThread } from '../../core/offThreadWorker';
import { toSummaryItems } from './documentItems';

serveOffThread(toSummaryItems);
