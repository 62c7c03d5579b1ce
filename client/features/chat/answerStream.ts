// Sends one chat message as a streamed request and writes the answer into its placeholder entry
// of the conversation store, by the chat's stream profile.
import { readStream } from '../../core/stream';
import { chatPaths, type ChatMessageRequest } from './chatRecords';
import type { ChatStore } from './ChatProvider';
import { chatStream } from './chatStream';
import { frameBatch } from './frameBatch';

export const STREAM_FAILED = 'Streaming failed. Please try again.';

type AnswerWriter = Pick<
  ChatStore,
  'updateMessageContent' | 'appendToMessage' | 'setMessageLoading' | 'addUIComponent'
>;

export interface AnswerRequest {
  text: string;
  /** The open conversation, or null to start a new one. */
  conversationId: string | null;
  placeholderId: string;
  store: AnswerWriter;
  signal: AbortSignal;
  /** Called with the identifier of the conversation this request has created. */
  onConversation: (id: string) => void;
}

/**
 * Resolves when the answer has ended. Rejects when the request fails; the placeholder then says
 * that streaming failed unless some answer had already arrived (that text stays).
 */
export async function streamAnswer(request: AnswerRequest): Promise<void> {
  const { store, placeholderId: id } = request;
  const body: ChatMessageRequest = { role: 'user', content: request.text };
  const path = request.conversationId ? chatPaths.messages(request.conversationId) : chatPaths.conversations;
  let answered = false;
  let first = true;
  const tokens = frameBatch((text) => store.appendToMessage(id, text));

  try {
    await readStream(chatStream, { path, body, signal: request.signal }, (event) => {
      if (event.type !== 'token') tokens.flush();
      switch (event.type) {
        case 'conversation':
          if (!request.conversationId && event.conversation_id) request.onConversation(event.conversation_id);
          break;
        case 'status':
          if (event.status === 'loading' || event.content) store.setMessageLoading(id, true);
          break;
        case 'token':
          answered = true;
          // The first token is shown at once, so the answer starts appearing without a frame's wait.
          if (first) {
            first = false;
            store.updateMessageContent(id, event.content ?? '');
          } else if (event.content) tokens.add(event.content);
          break;
        case 'error':
          answered = true;
          store.updateMessageContent(id, event.content ?? '');
          break;
        case 'ui':
          answered = true;
          store.addUIComponent(id, { component: event.component, data: event.data });
          break;
      }
    });
  } catch (error) {
    if (request.signal.aborted) throw error;
    tokens.flush();
    if (!answered) store.updateMessageContent(id, STREAM_FAILED);
    store.setMessageLoading(id, false);
    throw error;
  }
  tokens.flush();
  store.setMessageLoading(id, false);
}
