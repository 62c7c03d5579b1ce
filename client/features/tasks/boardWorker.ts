// Reads the board's task listing on a worker thread: parsed and made into cards, each with its column.
import { serveOffThread } from '../../core/offThreadWorker';
import { placedCards } from './boardMapping';

serveOffThread(placedCards);
