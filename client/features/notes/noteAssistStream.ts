// How the note assistant panel reads its answer: tokens, errors and the action-item card, stopping at "[DONE]".
import { isCard, neverEnds, type StreamProfile } from '../../core/stream';

export const noteAssistStream: StreamProfile = {
  streamQuery: true,
  lenientPrefix: true,
  stopAtDone: true,
  warnUnparseable: true,
  accepts: (event) => event.type === 'token' || event.type === 'error' || isCard(event, 'action_items'),
  endsWith: neverEnds,
  refused: async () => new Error('AI request failed'),
  noBody: 'AI request failed',
};
