// The task board, for the route table.
export { TasksScreen } from './TasksScreen';
