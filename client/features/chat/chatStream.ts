// How the chat screen reads a streamed answer: every event type, "data:" with or without a space,
// stopping at "[DONE]" or at an error with text.
import type { StreamProfile } from '../../core/stream';

export const chatStream: StreamProfile = {
  streamQuery: true,
  lenientPrefix: true,
  stopAtDone: true,
  warnUnparseable: true,
  // An error without text is not worth stopping for.
  accepts: (event) => event.type !== 'error' || !!event.content,
  endsWith: (event) => event.type === 'error',
  refused: async () => new Error('Streaming failed'),
  noBody: 'Streaming failed',
};
