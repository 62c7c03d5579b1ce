// One entry of the conversation: the user's bubble, or the assistant's answer with its cards.
import { memo } from 'react';
import { ResultCardView } from '../../ui/resultCards';
import { MarkdownText } from '../../ui/MarkdownText';
import { PORTRAIT } from './ChatHeader';
import type { ChatMessage } from './chatStore';

const FADE_STEP_S = 0.05;

// Result cards leave the running client for the record's own screen, which restarts there.
const openTask = (id: string) => window.location.assign(`/tasks?task=${encodeURIComponent(id)}`);
const openNote = (id: string) => window.location.assign(`/notes?note=${encodeURIComponent(id)}`);

type MessageRowProps = { message: ChatMessage; position: number };

/** Memoised: while an answer streams, only its own row is drawn again. */
export const MessageRow = memo(function MessageRow({ message, position }: MessageRowProps) {
  const fade = { animationDelay: `${FADE_STEP_S * position}s` };
  if (message.role === 'user') {
    return (
      <div className="flex animate-fade-in justify-end gap-3" style={fade}>
        <div className="flex max-w-[80%] flex-col items-end">
          <div className="rounded-2xl rounded-tr-sm border border-r-2 border-white/5 border-r-primary bg-card-raised px-4 py-3 text-sm whitespace-pre-wrap text-ink">
            {message.content}
          </div>
          <Stamp text={message.timestamp} />
        </div>
        <img src={PORTRAIT} alt="" className="size-10 shrink-0 rounded-full object-cover" />
      </div>
    );
  }
  const cards = message.uiComponents ?? [];
  const waiting = message.isLoading && message.content === '';
  return (
    <article aria-label="Assistant message" className="mx-auto w-full max-w-4xl animate-fade-in" style={fade}>
      {waiting ? (
        <WaitingDots />
      ) : (
        <>
          <MarkdownText text={message.content} className="markdown-content" />
          {cards.length > 0 && (
            <div className="mt-4">
              {cards.map((card, index) => (
                <ResultCardView
                  key={index}
                  component={card.component}
                  data={card.data}
                  onOpenTask={openTask}
                  onOpenNote={openNote}
                />
              ))}
            </div>
          )}
        </>
      )}
      <Stamp text={message.timestamp} />
    </article>
  );
});

function Stamp({ text }: { text: string }) {
  return <p className="mt-1 font-mono text-[10px] text-muted">{text}</p>;
}

function WaitingDots() {
  return (
    <div role="status" aria-label="Waiting for the answer" className="flex h-6 items-center gap-1.5">
      {[0, 150, 300].map((delay) => (
        <span
          key={delay}
          className="size-2 animate-bounce rounded-full bg-primary"
          style={{ animationDelay: `${delay}ms` }}
        />
      ))}
    </div>
  );
}
