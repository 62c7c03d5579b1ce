// The task board, for the route table; its code loads when the board is first opened, while the
// board's own load is already on its way.
import { lazyScreen } from '../../ui/lazyScreen';
import { boardRequest } from './loadBoard';

export const TasksScreen = lazyScreen(() => import('./TasksScreen').then((m) => m.TasksScreen), {
  onEnter: boardRequest.begin,
});
