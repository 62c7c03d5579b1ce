// The analytics screen, for the route table; its code loads when analytics are first opened, while
// its lists are already on their way.
import { lazyScreen } from '../../ui/lazyScreen';
import { listsRequest } from './loadLists';

export const AnalyticsScreen = lazyScreen(() => import('./AnalyticsScreen').then((m) => m.AnalyticsScreen), {
  onEnter: listsRequest.begin,
});
