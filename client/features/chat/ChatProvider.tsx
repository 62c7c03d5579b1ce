// The conversation store: the chat's messages outlive every screen, so they live above the router.
// They belong to one session: a sign-out or a new sign-in empties the store and aborts its streams.
import { createContext, useCallback, useContext, useEffect, useMemo, useReducer, useRef, type ReactNode } from 'react';
import { useAuth } from '../../core/session/AuthProvider';
import type { ResultCard } from '../../core/shapes';
import { chatReducer, makeMessageId, makeTimestamp, type ChatMessage, type ChatRole } from './chatStore';

export interface ChatStore {
  messages: ChatMessage[];
  hasMessages: boolean;
  addMessage: (role: ChatRole, content: string) => void;
  addStreamingMessage: (role: ChatRole, content?: string) => string;
  updateMessageContent: (id: string, content: string) => void;
  appendToMessage: (id: string, text: string) => void;
  setMessageLoading: (id: string, isLoading: boolean) => void;
  addUIComponent: (id: string, card: ResultCard) => void;
  clearMessages: () => void;
  /** A signal for a stream that writes into this store; it aborts when the session ends. */
  trackStream: () => { signal: AbortSignal; release: () => void };
}

const ChatContext = createContext<ChatStore | null>(null);

export function ChatProvider({ children }: { children: ReactNode }) {
  // A reducer, so that each change applies to the latest list and concurrent streams never lose updates.
  const [messages, dispatch] = useReducer(chatReducer, []);

  const addMessage = useCallback((role: ChatRole, content: string) => {
    dispatch({ type: 'add', message: { id: makeMessageId(), role, content, timestamp: makeTimestamp() } });
  }, []);

  const addStreamingMessage = useCallback((role: ChatRole, content = '') => {
    const id = makeMessageId();
    dispatch({
      type: 'add',
      message: { id, role, content, timestamp: makeTimestamp(), isLoading: true, uiComponents: [] },
    });
    return id;
  }, []);

  const updateMessageContent = useCallback(
    (id: string, content: string) => dispatch({ type: 'replace', id, content }),
    [],
  );
  const appendToMessage = useCallback((id: string, text: string) => dispatch({ type: 'append', id, text }), []);
  const setMessageLoading = useCallback(
    (id: string, isLoading: boolean) => dispatch({ type: 'loading', id, isLoading }),
    [],
  );
  const addUIComponent = useCallback((id: string, card: ResultCard) => dispatch({ type: 'card', id, card }), []);
  const clearMessages = useCallback(() => dispatch({ type: 'clear' }), []);

  // Streams outlive the chat screen on purpose (its answers keep arriving into the store), so the
  // store, not the screen, holds their abort handles.
  const streams = useRef(new Set<AbortController>());
  const trackStream = useCallback(() => {
    const controller = new AbortController();
    streams.current.add(controller);
    return { signal: controller.signal, release: () => streams.current.delete(controller) };
  }, []);

  const { token } = useAuth();
  const sessionToken = useRef(token);
  useEffect(() => {
    if (sessionToken.current === token) return;
    sessionToken.current = token;
    // The next person to sign in on this machine must not read this conversation.
    for (const controller of streams.current) controller.abort();
    streams.current.clear();
    dispatch({ type: 'clear' });
  }, [token]);

  const store = useMemo<ChatStore>(
    () => ({
      messages,
      hasMessages: messages.length > 0,
      addMessage,
      addStreamingMessage,
      updateMessageContent,
      appendToMessage,
      setMessageLoading,
      addUIComponent,
      clearMessages,
      trackStream,
    }),
    [
      messages,
      addMessage,
      addStreamingMessage,
      updateMessageContent,
      appendToMessage,
      setMessageLoading,
      addUIComponent,
      clearMessages,
      trackStream,
    ],
  );

  return <ChatContext.Provider value={store}>{children}</ChatContext.Provider>;
}

export function useChat(): ChatStore {
  const store = useContext(ChatContext);
  if (!store) throw new Error('useChat must be used within a ChatProvider');
  return store;
}
