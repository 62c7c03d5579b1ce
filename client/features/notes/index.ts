// The notes screen, for the route table.
export { NotesScreen } from './NotesScreen';
