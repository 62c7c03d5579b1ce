import { afterEach, expect, it, vi } from 'vitest';
import { observeProfile } from '../../testing/streamProbe';
import { taskAssistStream } from './taskAssistStream';

afterEach(() => vi.unstubAllGlobals());

it('takes up tokens, errors and the subtask card without "stream=true", reading past "[DONE]"', async () => {
  expect(await observeProfile(taskAssistStream)).toEqual({
    query: '',
    withoutSpace: 'b',
    afterDone: 'beforeafter',
    takesUp: 't<ui><error><error>after the error',
    warnsOnGarbage: false,
    refused: 'HTTP 503',
    bodiless: 'No response body',
  });
});
