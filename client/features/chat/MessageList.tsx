// The scrolling conversation: the day chip, every entry of the store in order, and the end marker
// that is brought into view whenever the conversation grows.
import { useEffect, useRef } from 'react';
import type { ChatMessage } from './chatStore';
import { MessageRow } from './MessageRow';

function todayChip(now: Date): string {
  return `Today, ${now.toLocaleDateString('en-US', { month: 'short', day: 'numeric' })}`;
}

export function MessageList({ messages }: { messages: ChatMessage[] }) {
  const end = useRef<HTMLDivElement>(null);
  const count = useRef(0);
  useEffect(() => {
    // A new message glides into view; a growing answer follows at once, since a smooth scroll
    // restarted on every frame of a stream costs more than the text it shows. After the paint: the
    // layout a scroll forces would otherwise hold back the frame that shows the new words.
    const added = messages.length !== count.current;
    count.current = messages.length;
    end.current?.scrollIntoView?.({ behavior: added ? 'smooth' : 'instant', block: 'end' });
  }, [messages]);

  return (
    <div className="flex flex-col gap-8">
      <div className="flex justify-center">
        <span className="rounded-full border border-white/5 bg-white/5 px-3 py-1 text-xs text-muted">
          {todayChip(new Date())}
        </span>
      </div>
      {messages.map((message, position) => (
        <MessageRow key={message.id} message={message} position={position} />
      ))}
      <div ref={end} />
    </div>
  );
}
