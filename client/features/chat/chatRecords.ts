// The conversation records and the endpoints the chat service calls.

export const chatPaths = {
  conversations: '/api/chat/conversations',
  conversation: (id: string) => `/api/chat/conversations/${id}`,
  messages: (id: string) => `/api/chat/conversations/${id}/messages`,
  /** The knowledge listing, which the header's search field asks. */
  documents: '/api/knowledge/documents',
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
  /** Starts at 1 and rises with every change of the record; 0 for one this window made and has not read back. */
  revision: number;
  /** Only in the answer for one conversation. */
  messages?: StoredMessage[];
}

export interface ChatMessageRequest {
  role: 'user';
  content: string;
}

/** The few fields of a knowledge document that the header's search shows. */
export interface KnowledgeMatch {
  id: string;
  title: string;
  type?: string;
  category?: string | null;
}
