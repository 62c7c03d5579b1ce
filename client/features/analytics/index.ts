// The analytics screen, for the route table; its code loads when analytics are first opened.
import { lazyScreen } from '../../ui/lazyScreen';

export const AnalyticsScreen = lazyScreen(() => import('./AnalyticsScreen').then((m) => m.AnalyticsScreen));
