// The conversation store, which boot places above the router so that messages outlive every screen,
// and the chat screen for the route table, whose code loads when the chat is first opened.
import { lazyScreen } from '../../ui/lazyScreen';

export { ChatProvider, useChat } from './ChatProvider';
export const ChatScreen = lazyScreen(() => import('./ChatScreen').then((m) => m.ChatScreen));
