import { afterEach, describe, expect, it, vi } from 'vitest';
import { apiClient } from '../apiClient';
import { chunkedResponse, fakeFetch, jsonResponse } from '../../testing/fakeFetch';
import { readEventStream, StreamRefusedError, type EventFrame } from './readEventStream';

afterEach(() => {
  apiClient.setToken(null);
  vi.unstubAllGlobals();
});

async function framesOf(chunks: string[]) {
  const { requests } = fakeFetch(() => chunkedResponse(chunks).response);
  const frames: EventFrame[] = [];
  await readEventStream({ path: '/api/events', headers: { 'Last-Event-ID': '9' } }, { frame: (f) => frames.push(f) });
  return { frames, requests };
}

describe('readEventStream', () => {
  it('GETs the path with the auth headers, asking for an event stream, without a body', async () => {
    apiClient.setToken('tok');
    const { requests } = await framesOf([]);
    expect(requests).toEqual([
      {
        url: `${apiClient.getBaseUrl()}/api/events`,
        method: 'GET',
        headers: { ...apiClient.getAuthHeaders(), Accept: 'text/event-stream', 'Last-Event-ID': '9' },
        body: undefined,
      },
    ]);
  });

  it.each([
    ['an id-only event', ['retry: 3000\nid: 4\n\n'], [{ id: '4' }]],
    ['id and data', ['id: 5\ndata: {"a":1}\n\n'], [{ id: '5', data: '{"a":1}' }]],
    ['data lines joined', ['data: one\ndata:two\ndata\n\n'], [{ data: 'one\ntwo\n' }]],
    ['only one space dropped', ['id:  6\ndata:  x \n\n'], [{ id: ' 6', data: ' x ' }]],
    ['comments and other fields skipped', [': keep-alive\nevent: x\n\n'], []],
    ['CRLF line ends', ['id: 7\r\ndata: y\r\n\r\n'], [{ id: '7', data: 'y' }]],
    ['an event cut by chunks', ['id: 8\nda', 'ta: z\n', '\n'], [{ id: '8', data: 'z' }]],
    ['an id with a NUL ignored', ['id: 1\0\ndata: w\n\n'], [{ data: 'w' }]],
    ['an unfinished event dropped', ['id: 1\n\nid: 2\ndata: cut'], [{ id: '1' }]],
    [
      'several events in order',
      ['id: 1\n\nid: 2\ndata: a\n\nid: 3\ndata: b\n\n'],
      [{ id: '1' }, { id: '2', data: 'a' }, { id: '3', data: 'b' }],
    ],
  ])('reads %s', async (_case, chunks, expected) => {
    expect((await framesOf(chunks)).frames).toEqual(expected);
  });

  it('refuses an answer outside 200 to 299 with its status, before saying it opened', async () => {
    fakeFetch(() => jsonResponse(400, { detail: 'Bad id' }));
    const opened = vi.fn();
    const failure = await readEventStream({ path: '/api/events' }, { opened, frame: () => undefined }).catch((e) => e);
    expect(failure).toBeInstanceOf(StreamRefusedError);
    expect(failure.status).toBe(400);
    expect(opened).not.toHaveBeenCalled();
  });
});
