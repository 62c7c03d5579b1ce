// The home dashboard, for the route table; its code loads when home is first opened, while its
// first read is already on its way.
import { lazyScreen } from '../../ui/lazyScreen';
import { homeDataRequest } from './homeDataRequest';

export const HomeScreen = lazyScreen(() => import('./HomeScreen').then((m) => m.HomeScreen), {
  onEnter: homeDataRequest.begin,
});
