// The conversation store's entries and the pure changes applied to them; ChatProvider wires them into React.
import type { ResultCard } from '../../core/shapes';

export type ChatRole = 'user' | 'assistant';

export interface ChatMessage {
  id: string;
  role: ChatRole;
  content: string;
  timestamp: string;
  isLoading?: boolean;
  uiComponents?: ResultCard[];
}

const ID_ALPHABET = '0123456789abcdefghijklmnopqrstuvwxyz';

/** Milliseconds plus six random characters, so entries made in the same millisecond still differ. */
export function makeMessageId(now: number = Date.now(), random: () => number = Math.random): string {
  let suffix = '';
  for (let i = 0; i < 6; i += 1) suffix += ID_ALPHABET[Math.floor(random() * ID_ALPHABET.length)];
  return `${now}-${suffix}`;
}

export function makeTimestamp(at: Date = new Date()): string {
  return at.toLocaleTimeString('en-US', { hour: '2-digit', minute: '2-digit' });
}

export type ChatAction =
  | { type: 'add'; message: ChatMessage }
  | { type: 'replace'; id: string; content: string }
  | { type: 'append'; id: string; text: string }
  | { type: 'loading'; id: string; isLoading: boolean }
  | { type: 'card'; id: string; card: ResultCard }
  | { type: 'clear' };

function changeOne(messages: ChatMessage[], id: string, change: (m: ChatMessage) => ChatMessage): ChatMessage[] {
  // An unknown id (say, a stream still arriving after a clear) changes nothing.
  if (!messages.some((m) => m.id === id)) return messages;
  return messages.map((m) => (m.id === id ? change(m) : m));
}

export function chatReducer(messages: ChatMessage[], action: ChatAction): ChatMessage[] {
  switch (action.type) {
    case 'add':
      return [...messages, action.message];
    case 'replace':
      return changeOne(messages, action.id, (m) => ({ ...m, content: action.content, isLoading: false }));
    case 'append':
      return changeOne(messages, action.id, (m) => ({ ...m, content: m.content + action.text, isLoading: false }));
    case 'loading':
      if (messages.some((m) => m.id === action.id && (m.isLoading ?? false) === action.isLoading)) return messages;
      return changeOne(messages, action.id, (m) => ({ ...m, isLoading: action.isLoading }));
    case 'card':
      return changeOne(messages, action.id, (m) => ({ ...m, uiComponents: [...(m.uiComponents ?? []), action.card] }));
    case 'clear':
      return [];
  }
}
