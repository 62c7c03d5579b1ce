// The "/chat" route: the session panel, the header, the conversation or the welcome view, the
// composer, and the history overlay.
import { useCallback, useState } from 'react';
import { ChatHeader } from './ChatHeader';
import type { Conversation } from './chatRecords';
import { useChat } from './ChatProvider';
import { Composer } from './Composer';
import { DEMO_ANSWER, DEMO_QUESTION, REPLY_DELAY_MS, suggestionExchange } from './demoReplies';
import { HistoryOverlay } from './HistoryOverlay';
import { MessageList } from './MessageList';
import { SessionPanel } from './SessionPanel';
import { useChatSession } from './useChatSession';
import { WelcomeView } from './WelcomeView';

export function ChatScreen() {
  const { messages, hasMessages, addMessage } = useChat();
  const session = useChatSession();
  const [text, setText] = useState('');
  const [historyOpen, setHistoryOpen] = useState(false);

  // The replies are not cancelled: one due after "New Session" still arrives.
  const exchange = useCallback(
    (question: string, answer: string) => {
      addMessage('user', question);
      setTimeout(() => addMessage('assistant', answer), REPLY_DELAY_MS);
    },
    [addMessage],
  );
  const demoFill = useCallback(() => exchange(DEMO_QUESTION, DEMO_ANSWER), [exchange]);
  const toggleHistory = useCallback(() => setHistoryOpen((shown) => !shown), []);
  const { open: openSession } = session;
  const openListed = useCallback((conversation: Conversation) => void openSession(conversation), [openSession]);

  async function send() {
    if (await session.send(text)) setText('');
  }

  const openId = session.openConversation?.id ?? null;
  return (
    <div className="flex h-full min-w-0 flex-1 overflow-hidden">
      <SessionPanel
        conversations={session.conversations}
        loading={session.listLoading}
        openId={openId}
        onNewSession={session.newSession}
        onOpen={openListed}
      />
      <section aria-label="Conversation" className="flex min-w-0 flex-1 animate-slide-in-right flex-col">
        <ChatHeader showDemoFill={!hasMessages} onDemoFill={demoFill} onToggleHistory={toggleHistory} />
        <div className="flex-1 overflow-y-auto px-4 py-6 md:px-8">
          {hasMessages ? (
            <MessageList messages={messages} />
          ) : (
            <WelcomeView
              onSuggestion={(title) => {
                const { question, answer } = suggestionExchange(title);
                exchange(question, answer);
              }}
            />
          )}
        </div>
        <Composer text={text} onText={setText} sending={session.sending} onSend={() => void send()} />
      </section>
      {historyOpen && (
        <HistoryOverlay
          conversations={session.conversations}
          openId={openId}
          onOpen={(conversation) => {
            setHistoryOpen(false);
            void session.open(conversation);
          }}
          onDelete={(conversation) => void session.remove(conversation)}
          onNewSession={() => {
            setHistoryOpen(false);
            session.newSession();
          }}
          onClose={() => setHistoryOpen(false)}
        />
      )}
    </div>
  );
}
