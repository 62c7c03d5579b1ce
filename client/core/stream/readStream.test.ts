import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { apiClient } from '../apiClient';
import type { StreamEvent } from '../shapes';
import { chunkedResponse, fakeFetch } from '../../testing/fakeFetch';
import { lenient, line, observeProfile, PROFILES, readWith, strict, token, tokens } from '../../testing/streamProbe';
import { isAbortError, readStream } from './readStream';

const read = readWith;

beforeEach(() => {
  vi.spyOn(console, 'warn').mockImplementation(() => undefined);
});

afterEach(() => {
  apiClient.setToken(null);
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe('request', () => {
  it.each([
    ['lenient', lenient, '/api/notes/ai/assist', '/api/notes/ai/assist?stream=true'],
    ['lenient', lenient, '/api/x?a=1', '/api/x?a=1&stream=true'],
    ['strict', strict, '/api/tasks/ai/assist', '/api/tasks/ai/assist'],
  ] as const)('%s posts %s with the auth headers and a JSON body', async (_name, profile, path, sent) => {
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

describe.each(PROFILES)('framing, %s reader', (_name, profile) => {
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
    expect(events).toEqual([
      { type: 'token', content: undefined },
      { type: 'token', content: 'end' },
    ]);
  });

  it('loses only a garbled line between two good ones', async () => {
    const { events } = await read(profile, [token('a') + 'data: {"type":"tok\n' + token('b')]);
    expect(tokens(events)).toBe('ab');
  });
});

describe('what the profile decides', () => {
  it.each([
    [
      'lenient',
      lenient,
      {
        query: '?stream=true',
        withoutSpace: 'ab',
        afterDone: 'before',
        takesUp: '<conversation>t<ui><ui><ui><error><error>',
        warnsOnGarbage: true,
        refused: 'refused',
        bodiless: 'no body',
      },
    ],
    [
      'strict',
      strict,
      {
        query: '',
        withoutSpace: 'b',
        afterDone: 'beforeafter',
        takesUp: 'tafter the error',
        warnsOnGarbage: false,
        refused: 'status 503: service asleep',
        bodiless: 'nothing to read',
      },
    ],
  ] as const)('%s', async (_name, profile, expected) => {
    expect(await observeProfile(profile)).toEqual(expected);
  });

  it('hands events over whole and typed', async () => {
    const { events } = await read(lenient, [
      line({ type: 'conversation', conversation_id: 'c1' }),
      token('t'),
      line({ type: 'ui', component: 'task_list', data: [1] }),
    ]);
    expect(events).toEqual([
      { type: 'conversation', conversation_id: 'c1' },
      { type: 'token', content: 't' },
      { type: 'ui', component: 'task_list', data: [1] },
    ]);
  });
});

describe('while the answer is still arriving', () => {
  it('hands each event over at once and stops on abort without another event', async () => {
    const stream = chunkedResponse([token('first')], { keepOpen: true });
    fakeFetch(() => stream.response);
    const controller = new AbortController();
    const events: StreamEvent[] = [];
    const reading = readStream(strict, { path: '/p', body: {}, signal: controller.signal }, (e) => events.push(e));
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
    await expect(readStream(lenient, { path: '/p', body: {} }, () => undefined)).rejects.toBe(broken);
  });

  it('does not send at all when already aborted', async () => {
    const { requests } = fakeFetch(() => chunkedResponse([]).response);
    const controller = new AbortController();
    controller.abort();
    const failure = await readStream(
      strict,
      { path: '/p', body: {}, signal: controller.signal },
      () => undefined,
    ).catch((e: unknown) => e);
    expect(isAbortError(failure)).toBe(true);
    expect(requests).toEqual([]);
  });
});
