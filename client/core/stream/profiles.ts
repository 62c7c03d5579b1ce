// How each of the four streamed-answer readers differs: query, data prefix, end rule, warnings,
// which events it takes up, and how a refused or bodiless answer fails.
import type { StreamEvent } from '../contract';

export type StreamProfileName = 'chat' | 'home' | 'task' | 'note';

export interface StreamProfile {
  /** Adds "stream=true" to the request's query. */
  streamQuery: boolean;
  /** "data:" with an optional space (true) or exactly "data: " (false). */
  lenientPrefix: boolean;
  /** "[DONE]" ends reading at once (true) or is skipped while reading goes on (false). */
  stopAtDone: boolean;
  /** Writes a console warning for a line whose payload is not JSON. */
  warnUnparseable: boolean;
  /** Whether this reader takes up the event at all. */
  accepts(event: StreamEvent): boolean;
  /** Whether reading ends right after this event has been handed over. */
  endsWith(event: StreamEvent): boolean;
  /** The error for an answer outside 200 to 299. */
  refused(response: Response): Promise<Error>;
  /** The error for a success answer without a body. */
  noBody: string;
}

const never = () => false;
const isUi = (event: StreamEvent, component: string) => event.type === 'ui' && event.component === component;

const chat: StreamProfile = {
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

const home: StreamProfile = {
  streamQuery: true,
  lenientPrefix: false,
  stopAtDone: false,
  warnUnparseable: false,
  accepts: (event) => event.type === 'token',
  endsWith: never,
  refused: async (response) => {
    const text = await response.text();
    console.error('[AI Rec] Error response:', text);
    return new Error(`API returned ${response.status}: ${text}`);
  },
  noBody: 'No response body',
};

const task: StreamProfile = {
  ...home,
  streamQuery: false,
  accepts: (event) => event.type === 'token' || event.type === 'error' || isUi(event, 'subtask_list'),
  refused: async (response) => new Error(`HTTP ${response.status}`),
};

const note: StreamProfile = {
  ...chat,
  accepts: (event) => event.type === 'token' || event.type === 'error' || isUi(event, 'action_items'),
  endsWith: never,
  refused: async () => new Error('AI request failed'),
  noBody: 'AI request failed',
};

export const streamProfiles: Record<StreamProfileName, StreamProfile> = { chat, home, task, note };
