// The conversation records and endpoints the chat service will call.

export const chatPaths = {
  conversations: '/api/chat/conversations',
  conversation: (id: string) => `/api/chat/conversations/${id}`,
  messages: (id: string) => `/api/chat/conversations/${id}/messages`,
} as const;

export interface StoredMessage {
  role: string;
  content: string;
  [extra: string]: unknown;
}

export interface Conversation {
  id: string;
  user_id: string;
  title: string;
  created_at: string;
  updated_at: string;
  /** Only in the answer for one conversation. */
  messages?: StoredMessage[];
}

export interface ChatMessageRequest {
  role: 'user';
  content: string;
}
