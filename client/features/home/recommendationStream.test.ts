import { afterEach, expect, it, vi } from 'vitest';
import { fakeFetch } from '../../testing/fakeFetch';
import { observeProfile } from '../../testing/streamProbe';
import { readStream } from '../../core/stream';
import { recommendationStream } from './recommendationStream';

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

it('takes up tokens only, reads past "[DONE]", and fails with the refused answer as text', async () => {
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
  vi.spyOn(console, 'log').mockImplementation(() => undefined);
  expect(await observeProfile(recommendationStream)).toEqual({
    query: '?stream=true',
    withoutSpace: 'b',
    afterDone: 'beforeafter',
    takesUp: 'tafter the error',
    warnsOnGarbage: false,
    refused: 'API returned 503: service asleep',
    bodiless: 'No response body',
  });
});

it('logs the status and the refused answer as text', async () => {
  const log = vi.spyOn(console, 'error').mockImplementation(() => undefined);
  const status = vi.spyOn(console, 'log').mockImplementation(() => undefined);
  fakeFetch(() => new Response('boom', { status: 500, statusText: 'Internal Server Error' }));
  await readStream(recommendationStream, { path: '/p', body: {} }, () => undefined).catch(() => undefined);
  expect(status).toHaveBeenCalledWith('[AI Rec] Response status:', 500, 'Internal Server Error');
  expect(log).toHaveBeenCalledWith('[AI Rec] Error response:', 'boom');
});
