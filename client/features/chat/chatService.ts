// Every request of the chat to the service's conversation resources, through the one service client.
import { apiClient } from '../../core/apiClient';
import { withQuery } from '../../core/withQuery';
import { chatPaths, type ChatMessageRequest, type Conversation, type KnowledgeMatch } from './chatRecords';

export const chatService = {
  getConversations: () => apiClient.get<Conversation[]>(chatPaths.conversations),
  createConversation: (body: Record<string, unknown>) => apiClient.post<unknown>(chatPaths.conversations, body),
  getConversation: (id: string) => apiClient.get<Conversation>(chatPaths.conversation(id)),
  deleteConversation: (id: string) => apiClient.delete(chatPaths.conversation(id)),
  sendMessage: (id: string, body: ChatMessageRequest) => apiClient.post<unknown>(chatPaths.messages(id), body),

  /** The header's search: the user's knowledge documents whose text holds the words. */
  searchDocuments: (search: string) =>
    apiClient.get<KnowledgeMatch[]>(withQuery(chatPaths.documents, { search, limit: 8 })),
};
