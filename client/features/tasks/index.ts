// The task board, for the route table; its code loads when the board is first opened.
import { lazyScreen } from '../../ui/lazyScreen';

export const TasksScreen = lazyScreen(() => import('./TasksScreen').then((m) => m.TasksScreen));
