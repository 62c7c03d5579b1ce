// How the task assistant panel reads its answer: tokens, errors and the subtask card, to the end of the body.
import { isCard, neverEnds, type StreamProfile } from '../../core/stream';

export const taskAssistStream: StreamProfile = {
  streamQuery: false,
  lenientPrefix: false,
  stopAtDone: false,
  warnUnparseable: false,
  accepts: (event) => event.type === 'token' || event.type === 'error' || isCard(event, 'subtask_list'),
  endsWith: neverEnds,
  refused: async (response) => new Error(`HTTP ${response.status}`),
  noBody: 'No response body',
};
