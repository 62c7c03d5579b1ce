// The chat screen's own state: the session list (which follows changes made elsewhere), the open
// conversation and the send in progress. Messages live in the conversation store; answers keep
// streaming there after the screen is left.
import { startTransition, useCallback, useEffect, useRef, useState } from 'react';
import { isHeld, useChangeReload } from '../../core/changes';
import { offerUndo } from '../../ui/undoOffer';
import { useRestartableRequest } from '../../ui/useRestartableRequest';
import { streamAnswer } from './answerStream';
import type { Conversation } from './chatRecords';
import { useChat } from './ChatProvider';
import { chatService } from './chatService';

const TITLE_LENGTH = 50;

/** The local record of a conversation that a send has just created. */
function createdHere(id: string, text: string): Conversation {
  const now = new Date().toISOString();
  const title = [...text].slice(0, TITLE_LENGTH).join('');
  return { id, user_id: '', title, created_at: now, updated_at: now, revision: 0 };
}

/**
 * The loaded list, below the conversations a send created while it was on its way (`shown` holds
 * only those): the list was read before they existed, and replacing them would drop the open
 * conversation from the panel.
 */
function withLoaded(shown: Conversation[], loaded: Conversation[]): Conversation[] {
  const loadedIds = new Set(loaded.map((c) => c.id));
  return [...shown.filter((c) => !loadedIds.has(c.id)), ...loaded];
}

export function useChatSession() {
  const store = useChat();
  const { clearMessages, addMessage, addStreamingMessage, trackStream } = store;
  const [conversations, setConversations] = useState<Conversation[]>([]);
  const [listLoading, setListLoading] = useState(true);
  const [openConversation, setOpenConversation] = useState<Conversation | null>(null);
  const [sending, setSending] = useState(false);
  // Read by the send guard within the same event, before the flag above has been drawn.
  const inFlight = useRef(false);
  const { run: runOpening } = useRestartableRequest();
  // Ids of the conversations sends of this screen created, in order.
  const createdIds = useRef<string[]>([]);
  const latestLoad = useRef(0);
  const conversationsNow = useRef(conversations);
  useEffect(() => {
    conversationsNow.current = conversations;
  }, [conversations]);

  const loadList = useCallback(() => {
    const ticket = ++latestLoad.current;
    const createdBefore = createdIds.current.length;
    return chatService
      .getConversations()
      .then(
        (list) => {
          if (ticket !== latestLoad.current) return;
          const since = new Set(createdIds.current.slice(createdBefore));
          const loaded = Array.isArray(list) ? list : [];
          setConversations((shown) =>
            withLoaded(
              shown.filter((c) => since.has(c.id)),
              loaded,
            ),
          );
        },
        (error: unknown) => console.error('Failed to load conversations:', error),
      )
      .finally(() => ticket === latestLoad.current && setListLoading(false));
  }, []);

  useEffect(() => {
    void loadList();
    // A load still under way when the screen goes is not drawn.
    return () => {
      latestLoad.current += 1;
    };
  }, [loadList]);

  useChangeReload(['conversation'], () => void loadList(), {
    holds: (change) => isHeld(change, conversationsNow.current.find((c) => c.id === change.id)?.revision),
  });

  const open = useCallback(
    (conversation: Conversation) =>
      runOpening(
        async (signal) => {
          const full = await chatService.getConversation(conversation.id);
          if (signal.aborted) return;
          setOpenConversation(full);
          clearMessages();
          for (const message of full.messages ?? []) {
            if (message.role === 'user' || message.role === 'assistant') addMessage(message.role, message.content);
          }
        },
        (error) => {
          console.error('Failed to load conversation:', error);
          window.alert('Failed to load conversation');
        },
      ),
    [runOpening, clearMessages, addMessage],
  );

  const newSession = useCallback(() => {
    setOpenConversation(null);
    clearMessages();
  }, [clearMessages]);

  /** Resolves true when the answer ended, false when the send failed or was not made. */
  const send = useCallback(
    async (text: string): Promise<boolean> => {
      if (inFlight.current || text.trim() === '') return false;
      inFlight.current = true;
      setSending(true);
      addMessage('user', text);
      const placeholderId = addStreamingMessage('assistant');
      const stream = trackStream();
      try {
        await streamAnswer({
          text,
          conversationId: openConversation?.id ?? null,
          placeholderId,
          store,
          signal: stream.signal,
          onConversation: (id) => {
            const created = createdHere(id, text);
            createdIds.current.push(id);
            // The session list and header learn of the new conversation after the answer's first
            // words are drawn, not in the same frame.
            startTransition(() => {
              setOpenConversation(created);
              setConversations((list) => [created, ...list]);
            });
          },
        });
        return true;
      } catch (error) {
        // A sign-out aborted it: nobody is left to tell.
        if (stream.signal.aborted) return false;
        console.error('Failed to send message:', error);
        window.alert('Failed to send message');
        return false;
      } finally {
        stream.release();
        inFlight.current = false;
        setSending(false);
      }
    },
    [addMessage, addStreamingMessage, trackStream, openConversation, store],
  );

  const remove = useCallback(
    async (conversation: Conversation) => {
      if (!window.confirm(`Delete the conversation "${conversation.title}"?`)) return;
      try {
        await chatService.deleteConversation(conversation.id);
      } catch (error) {
        console.error('Failed to delete conversation:', error);
        window.alert('Failed to delete conversation');
        return;
      }
      setConversations((list) => list.filter((c) => c.id !== conversation.id));
      offerUndo({ kind: 'conversation', id: conversation.id, title: conversation.title });
      if (openConversation?.id === conversation.id) newSession();
    },
    [openConversation, newSession],
  );

  return { conversations, listLoading, openConversation, sending, open, newSession, send, remove };
}
