// The paths of the screens whose code loads on first entry, and which screen each one shows; the
// route table draws them and boot enters the one a cold start opens on.
import { matchPath } from 'react-router';
import { ConnectionScreen, OnboardingScreen } from '../features/account';
import { AnalyticsScreen } from '../features/analytics';
import { ChatScreen } from '../features/chat';
import { HomeScreen } from '../features/home';
import { KnowledgeScreen } from '../features/knowledge';
import { NotesScreen } from '../features/notes';
import { SettingsScreen } from '../features/settings';
import { TasksScreen } from '../features/tasks';
import type { LazyScreenComponent } from '../ui/lazyScreen';

type ScreenRoute = {
  path: string;
  screen: LazyScreenComponent<object>;
  /** The screen draws the rail inside its own layout rather than the frame beside it. */
  railInside?: true;
};

/** The full-window account screens after sign-in. */
export const accountRoutes: ScreenRoute[] = [
  { path: '/onboarding', screen: OnboardingScreen },
  { path: '/connection', screen: ConnectionScreen },
];

/** The screens inside the frame. */
export const framedRoutes: ScreenRoute[] = [
  { path: '/home', screen: HomeScreen },
  { path: '/chat', screen: ChatScreen, railInside: true },
  { path: '/tasks', screen: TasksScreen },
  { path: '/knowledge', screen: KnowledgeScreen },
  { path: '/notes', screen: NotesScreen },
  { path: '/analytics', screen: AnalyticsScreen },
  { path: '/settings', screen: SettingsScreen },
];

/** The lazily loaded screen `pathname` shows, matched as the router matches it. */
export function screenAt(pathname: string): LazyScreenComponent<object> | undefined {
  const route = [...accountRoutes, ...framedRoutes].find(({ path }) => matchPath(path, pathname) !== null);
  return route?.screen;
}
