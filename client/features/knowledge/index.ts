// The knowledge base, for the route table.
export { KnowledgeScreen } from './KnowledgeScreen';
