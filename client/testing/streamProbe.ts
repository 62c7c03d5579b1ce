// Feeds a stream reader chunks through the faked network, and sums up how a profile reads, so that
// each feature's test can state its reader's rules as one record.
import { vi } from 'vitest';
import type { StreamEvent } from '../core/shapes';
import { neverEnds, readStream, type StreamProfile } from '../core/stream';
import { chunkedResponse, fakeFetch, textResponse } from './fakeFetch';

export const line = (event: object) => `data: ${JSON.stringify(event)}\n`;
export const token = (content: string) => line({ type: 'token', content });

/** Token texts joined, every other event as "<type>". */
export const tokens = (events: StreamEvent[]) =>
  events.map((e) => (e.type === 'token' ? e.content : `<${e.type}>`)).join('');

/** Streams the chunks to the profile's reader and collects what reaches the caller. */
export async function readWith(profile: StreamProfile, chunks: (string | Uint8Array)[]) {
  const { requests } = fakeFetch(() => chunkedResponse(chunks).response);
  const events: StreamEvent[] = [];
  await readStream(profile, { path: '/api/x', body: { a: 1 } }, (e) => events.push(e));
  return { events, requests };
}

/** One event of every kind, an empty and a full error, and a token after the error. */
const everyKind = [
  line({ type: 'conversation', conversation_id: 'c1' }),
  line({ type: 'status', status: 'loading' }),
  token('t'),
  line({ type: 'ui', component: 'task_list', data: [1] }),
  line({ type: 'ui', component: 'subtask_list', data: [2] }),
  line({ type: 'ui', component: 'action_items', data: [3] }),
  line({ type: 'error', content: '' }),
  line({ type: 'error', content: 'went wrong' }),
  token('after the error'),
];

async function failureOf(profile: StreamProfile, response: Response): Promise<string> {
  fakeFetch(() => response);
  const failure = await readStream(profile, { path: '/p', body: {} }, () => undefined).catch((e: unknown) => e);
  return failure instanceof Error ? failure.message : String(failure);
}

/** How the profile's reader behaves where the readers of the client differ. */
export async function observeProfile(profile: StreamProfile) {
  const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
  try {
    const { requests } = await readWith(profile, []);
    const spaceless = await readWith(profile, ['data:{"type":"token","content":"a"}\n' + token('b')]);
    const afterDone = await readWith(profile, [token('before') + 'data: [DONE]\n' + token('after')]);
    const kinds = await readWith(profile, everyKind);
    warn.mockClear();
    await readWith(profile, ['data: {oops\n']);
    return {
      query: new URL(requests[0].url).search,
      withoutSpace: tokens(spaceless.events),
      afterDone: tokens(afterDone.events),
      takesUp: tokens(kinds.events),
      warnsOnGarbage: warn.mock.calls.some((call) => call[0] === 'Failed to parse SSE chunk:' && call[1] === '{oops'),
      refused: await failureOf(profile, textResponse(503, 'service asleep')),
      bodiless: await failureOf(profile, new Response(null, { status: 200 })),
    };
  } finally {
    warn.mockRestore();
  }
}

/** The two framings a caller may choose, with every other knob turned the opposite way. */
export const lenient: StreamProfile = {
  streamQuery: true,
  lenientPrefix: true,
  stopAtDone: true,
  warnUnparseable: true,
  accepts: (event) => event.type !== 'status',
  endsWith: (event) => event.type === 'error' && !!event.content,
  refused: async () => new Error('refused'),
  noBody: 'no body',
};
export const strict: StreamProfile = {
  streamQuery: false,
  lenientPrefix: false,
  stopAtDone: false,
  warnUnparseable: false,
  accepts: (event) => event.type === 'token',
  endsWith: neverEnds,
  refused: async (response) => new Error(`status ${response.status}: ${await response.text()}`),
  noBody: 'nothing to read',
};
export const PROFILES = [
  ['lenient', lenient],
  ['strict', strict],
] as const;
