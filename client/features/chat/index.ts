// The conversation store, which boot places above the router so that messages outlive every screen.
export { ChatProvider, useChat } from './ChatProvider';
