// The account screens the route table shows: sign-in, the first screen, with the frame; onboarding
// and the connection of tools load when they are first shown.
import { lazyScreen } from '../../ui/lazyScreen';

export { LoginScreen } from './LoginScreen';
export const ConnectionScreen = lazyScreen(() => import('./ConnectionScreen').then((m) => m.ConnectionScreen));
export const OnboardingScreen = lazyScreen(() => import('./OnboardingScreen').then((m) => m.OnboardingScreen));
