// The home dashboard, for the route table; its code loads when home is first opened.
import { lazyScreen } from '../../ui/lazyScreen';

export const HomeScreen = lazyScreen(() => import('./HomeScreen').then((m) => m.HomeScreen));
