import { afterEach, describe, expect, it, vi } from 'vitest';
import { chunkedResponse, fakeFetch, textResponse } from '../../testing/fakeFetch';
import { line, token } from '../../testing/streamProbe';
import { STREAM_FAILED, streamAnswer } from './answerStream';
import { chatReducer, type ChatMessage } from './chatStore';

afterEach(() => vi.unstubAllGlobals());

/** A store of one loading placeholder, driven by the same reducer as the real one. */
function placeholderStore() {
  let messages: ChatMessage[] = [
    { id: 'p', role: 'assistant', content: '', timestamp: '', isLoading: true, uiComponents: [] },
  ];
  const apply = (action: Parameters<typeof chatReducer>[1]) => (messages = chatReducer(messages, action));
  return {
    get entry() {
      return messages[0];
    },
    updateMessageContent: (id: string, content: string) => apply({ type: 'replace', id, content }),
    appendToMessage: (id: string, text: string) => apply({ type: 'append', id, text }),
    setMessageLoading: (id: string, isLoading: boolean) => apply({ type: 'loading', id, isLoading }),
    addUIComponent: (id: string, card: { component: string; data: unknown }) => apply({ type: 'card', id, card }),
  };
}

/** A body that delivers some chunks and then breaks, as a dropped connection does. */
function brokenAfter(chunks: string[]): Response {
  const queue = [...chunks];
  return new Response(
    new ReadableStream<Uint8Array>({
      pull(controller) {
        const next = queue.shift();
        if (next === undefined) controller.error(new TypeError('network error'));
        else controller.enqueue(new TextEncoder().encode(next));
      },
    }),
  );
}

const send = (store: ReturnType<typeof placeholderStore>, conversationId: string | null = null) => {
  const created: string[] = [];
  const done = streamAnswer({
    text: 'what is due?',
    conversationId,
    placeholderId: 'p',
    store,
    signal: new AbortController().signal,
    onConversation: (id) => created.push(id),
  });
  return { done, created };
};

describe('a streamed answer into its placeholder', () => {
  it('fills the text in order, attaches cards and ends the loading mark', async () => {
    const { requests } = fakeFetch(
      () =>
        chunkedResponse([
          line({ type: 'conversation', conversation_id: 'c9' }),
          line({ type: 'status', status: 'loading' }),
          token('Two ') + token('tasks ') + token('are due.'),
          line({ type: 'ui', component: 'task_list', data: [{ id: 't1' }] }),
          'data: [DONE]\n',
          token(' never read'),
        ]).response,
    );
    const store = placeholderStore();
    const { done, created } = send(store);
    await done;
    expect(store.entry).toMatchObject({
      content: 'Two tasks are due.',
      isLoading: false,
      uiComponents: [{ component: 'task_list', data: [{ id: 't1' }] }],
    });
    expect(created).toEqual(['c9']);
    expect(new URL(requests[0].url).pathname + new URL(requests[0].url).search).toBe(
      '/api/chat/conversations?stream=true',
    );
  });

  it.each([
    ['no connection at all', () => Promise.reject(new TypeError('Failed to fetch')), STREAM_FAILED],
    ['a refused answer', () => textResponse(503, 'busy'), STREAM_FAILED],
    ['a connection lost before any answer', () => brokenAfter([': keep-alive\n']), STREAM_FAILED],
    ['a connection lost mid-answer keeps what came', () => brokenAfter([token('Half an ')]), 'Half an '],
  ])('%s: the placeholder shows %j, without waiting dots, and the send fails', async (_case, answer, shown) => {
    fakeFetch(answer);
    const store = placeholderStore();
    await expect(send(store, 'c1').done).rejects.toBeTruthy();
    expect(store.entry).toMatchObject({ content: shown, isLoading: false });
  });
});
