import { afterEach, expect, it, vi } from 'vitest';
import { observeProfile } from '../../testing/streamProbe';
import { noteAssistStream } from './noteAssistStream';

afterEach(() => vi.unstubAllGlobals());

it('takes up tokens, errors and the action-item card, reads on after an error and stops at "[DONE]"', async () => {
  expect(await observeProfile(noteAssistStream)).toEqual({
    query: '?stream=true',
    withoutSpace: 'ab',
    afterDone: 'before',
    takesUp: 't<ui><error><error>after the error',
    warnsOnGarbage: true,
    refused: 'AI request failed',
    bodiless: 'AI request failed',
  });
});
