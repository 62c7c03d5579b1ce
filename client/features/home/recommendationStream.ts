// How the home dashboard reads its recommendation: tokens only, read to the end of the body, since
// the whole text is parsed once it is complete.
import { neverEnds, type StreamProfile } from '../../core/stream';

export const recommendationStream: StreamProfile = {
  streamQuery: true,
  lenientPrefix: false,
  stopAtDone: false,
  warnUnparseable: false,
  accepts: (event) => event.type === 'token',
  endsWith: neverEnds,
  refused: async (response) => {
    const text = await response.text();
    console.error('[AI Rec] Error response:', text);
    return new Error(`API returned ${response.status}: ${text}`);
  },
  noBody: 'No response body',
  answered: (response) => console.log('[AI Rec] Response status:', response.status, response.statusText),
};
