import { afterEach, expect, it, vi } from 'vitest';
import { observeProfile } from '../../testing/streamProbe';
import { chatStream } from './chatStream';

afterEach(() => vi.unstubAllGlobals());

it('reads every event, stops at "[DONE]" or an error with text, and fails as "Streaming failed"', async () => {
  expect(await observeProfile(chatStream)).toEqual({
    query: '?stream=true',
    withoutSpace: 'ab',
    afterDone: 'before',
    takesUp: '<conversation><status>t<ui><ui><ui><error>',
    warnsOnGarbage: true,
    refused: 'Streaming failed',
    bodiless: 'Streaming failed',
  });
});
