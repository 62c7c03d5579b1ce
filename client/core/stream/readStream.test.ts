import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { apiClient } from '../apiClient';
import type { StreamEvent } from '../contract';
import { chunkedResponse, fakeFetch, textResponse } from '../../testing/fakeFetch';
import { isAbortError, readStream } from './readStream';
import type { StreamProfileName } from './profiles';

const ALL: StreamProfileName[] = ['chat', 'home', 'task', 'note'];
const LENIENT: StreamProfileName[] = ['chat', 'note'];
const STRICT: StreamProfileName[] = ['home', 'task'];

const line = (event: object) => `data: ${JSON.stringify(event)}\n`;
const token = (content: string) => line({ type: 'token', content });
const tokens = (events: StreamEvent[]) => events.map((e) => (e.type === 'token' ? e.content : `<${e.type}>`)).join('');

/** Streams the chunks to the profile's reader and collects what reaches the caller. */
async function read(profile: StreamProfileName, chunks: (string | Uint8Array)[]) {
  const { requests } = fakeFetch(() => chunkedResponse(chunks).response);
  const events: StreamEvent[] = [];
  await readStream(profile, { path: '/api/x', body: { a: 1 } }, (e) => events.push(e));
  return { events, requests };
}

let warn: ReturnType<typeof vi.spyOn>;
beforeEach(() => {
  warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
});
afterEach(() => {
  apiClient.setToken(null);
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe('request', () => {
  it.each([
    ['chat', '/api/chat/conversations', '/api/chat/conversations?stream=true'],
    ['home', '/api/chat/conversations', '/api/chat/conversations?stream=true'],
    ['task', '/api/tasks/ai/assist', '/api/tasks/ai/assist'],
    ['note', '/api/notes/ai/assist', '/api/notes/ai/assist?stream=true'],
  ] as const)('%s posts to %s with the auth headers and a JSON body', async (profile, path, sent) => {
    apiClient.setToken('tok');
    const { requests } = fakeFetch(() => chunkedResponse([]).response);
    await readStream(profile, { path, body: { role: 'user', content: 'hi' } }, () => undefined);
    expect(requests).toEqual([
      {
        url: apiClient.getBaseUrl() + sent,
        method: 'POST',
        headers: { ...apiClient.getAuthHeaders(), 'Content-Type': 'application/json' },
        body: '{"role":"user","content":"hi"}',
      },
    ]);
  });
});

describe.each(ALL)('framing, %s reader', (profile) => {
  it('joins an event cut in two by a chunk boundary', async () => {
    const whole = token('Hello');
    const { events } = await read(profile, [whole.slice(0, 13), whole.slice(13)]);
    expect(events).toEqual([{ type: 'token', content: 'Hello' }]);
  });

  it('keeps a multi-byte character split across chunks intact', async () => {
    const bytes = new TextEncoder().encode(token('a€b'));
    const cut = bytes.indexOf(0xe2) + 1;
    const { events } = await read(profile, [bytes.slice(0, cut), bytes.slice(cut)]);
    expect(tokens(events)).toBe('a€b');
  });

  it('handles several events of one chunk in order', async () => {
    const { events } = await read(profile, [token('one ') + token('two ') + token('three')]);
    expect(tokens(events)).toBe('one two three');
  });

  it('reads lines ended by CRLF', async () => {
    const { events } = await read(profile, [token('a').replace('\n', '\r\n') + token('b').replace('\n', '\r\n')]);
    expect(tokens(events)).toBe('ab');
  });

  it('ignores empty lines, comments and the other fields', async () => {
    const { events } = await read(profile, ['\n: keep-alive\nevent: message\nid: 7\nretry: 10\n' + token('x') + '\n']);
    expect(tokens(events)).toBe('x');
  });

  it('discards a last line without a line feed', async () => {
    const { events } = await read(profile, [token('kept') + line({ type: 'token', content: 'lost' }).trimEnd()]);
    expect(tokens(events)).toBe('kept');
  });

  it('ignores unknown types, "ui" without data and keeps a "token" without content empty', async () => {
    const { events } = await read(profile, [
      line({ type: 'mystery', content: 'x' }),
      line({ type: 'ui', component: 'subtask_list' }),
      line({ type: 'ui', component: 'action_items', data: null }),
      line({ type: 'token' }),
      token('end'),
    ]);
    expect(events).toEqual([{ type: 'token', content: undefined }, { type: 'token', content: 'end' }]);
  });

  it('loses only a garbled line between two good ones', async () => {
    const { events } = await read(profile, [token('a') + 'data: {"type":"tok\n' + token('b')]);
    expect(tokens(events)).toBe('ab');
  });
});

describe('where the readers differ', () => {
  it.each([
    ['chat', 'ab'],
    ['note', 'ab'],
    ['home', 'b'],
    ['task', 'b'],
  ] as const)('"data:" without a space: %s reads %j', async (profile, expected) => {
    const { events } = await read(profile, ['data:{"type":"token","content":"a"}\n' + token('b')]);
    expect(tokens(events)).toBe(expected);
  });

  it.each([
    ['chat', 'before'],
    ['note', 'before'],
    ['home', 'beforeafter'],
    ['task', 'beforeafter'],
  ] as const)('lines after "[DONE]": %s reads %j', async (profile, expected) => {
    const { events } = await read(profile, [token('before') + 'data: [DONE]\n' + token('after')]);
    expect(tokens(events)).toBe(expected);
  });

  it.each([
    [LENIENT, 1],
    [STRICT, 0],
  ])('an unparseable line warns in %j', async (profiles, warnings) => {
    for (const profile of profiles) {
      warn.mockClear();
      await read(profile, ['data: {oops\n']);
      expect(warn).toHaveBeenCalledTimes(warnings);
      if (warnings) expect(warn).toHaveBeenCalledWith('Failed to parse SSE chunk:', '{oops', expect.any(SyntaxError));
    }
  });

  const everything = [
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

  it.each([
    ['chat', '<conversation><status>t<ui><ui><ui><error>'],
    ['home', 'tafter the error'],
    ['task', 't<ui><error><error>after the error'],
    ['note', 't<ui><error><error>after the error'],
  ] as const)('%s takes up only its own events', async (profile, expected) => {
    const { events } = await read(profile, everything);
    expect(tokens(events)).toBe(expected);
  });

  it('hands events over whole and typed', async () => {
    const { events } = await read('chat', everything.slice(0, 4));
    expect(events).toEqual([
      { type: 'conversation', conversation_id: 'c1' },
      { type: 'status', status: 'loading', content: undefined },
      { type: 'token', content: 't' },
      { type: 'ui', component: 'task_list', data: [1] },
    ]);
  });

  it.each([
    ['chat', 'Streaming failed', 'Streaming failed'],
    ['home', 'API returned 503: service asleep', 'No response body'],
    ['task', 'HTTP 503', 'No response body'],
    ['note', 'AI request failed', 'AI request failed'],
  ] as const)('%s fails with %j on a refusal and %j without a body', async (profile, refused, bodiless) => {
    fakeFetch(() => textResponse(503, 'service asleep'));
    await expect(readStream(profile, { path: '/p', body: {} }, () => undefined)).rejects.toThrow(new Error(refused));
    fakeFetch(() => new Response(null, { status: 200 }));
    await expect(readStream(profile, { path: '/p', body: {} }, () => undefined)).rejects.toThrow(new Error(bodiless));
  });

  it('home logs the refused answer as text', async () => {
    fakeFetch(() => textResponse(500, 'boom'));
    await readStream('home', { path: '/p', body: {} }, () => undefined).catch(() => undefined);
    expect(console.error).toHaveBeenCalledWith('[AI Rec] Error response:', 'boom');
  });
});

describe('while the answer is still arriving', () => {
  it('hands each event over at once and stops on abort without another event', async () => {
    const stream = chunkedResponse([token('first')], { keepOpen: true });
    fakeFetch(() => stream.response);
    const controller = new AbortController();
    const events: StreamEvent[] = [];
    const reading = readStream('task', { path: '/p', body: {}, signal: controller.signal }, (e) => events.push(e));
    await stream.drained;
    await vi.waitFor(() => expect(tokens(events)).toBe('first'));
    controller.abort();
    const failure = await reading.catch((error: unknown) => error);
    expect(isAbortError(failure)).toBe(true);
    expect(events).toHaveLength(1);
  });

  it('fails with the network error that ends the body', async () => {
    const broken = new TypeError('network error');
    const body = new ReadableStream<Uint8Array>({
      start(controller) {
        controller.enqueue(new TextEncoder().encode(token('partial')));
        controller.error(broken);
      },
    });
    fakeFetch(() => new Response(body));
    await expect(readStream('note', { path: '/p', body: {} }, () => undefined)).rejects.toBe(broken);
  });

  it('does not send at all when already aborted', async () => {
    const { requests } = fakeFetch(() => chunkedResponse([]).response);
    const controller = new AbortController();
    controller.abort();
    const failure = await readStream('task', { path: '/p', body: {}, signal: controller.signal }, () => undefined).catch((e: unknown) => e);
    expect(isAbortError(failure)).toBe(true);
    expect(requests).toEqual([]);
  });
});
