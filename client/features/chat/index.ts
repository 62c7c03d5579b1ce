// The conversation store, which boot places above the router so that messages outlive every screen,
// and the chat screen for the route table.
export { ChatProvider, useChat } from './ChatProvider';
export { ChatScreen } from './ChatScreen';
