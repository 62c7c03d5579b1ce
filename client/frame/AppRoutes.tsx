// Which path shows which screen: the three full-window account screens, and the frame around the rest.
import { matchPath, Navigate, Route, Routes, useLocation } from 'react-router';
import { LoginScreen } from '../features/account';
import type { LazyScreenComponent } from '../ui/lazyScreen';
import { UndoToast } from '../ui/UndoToast';
import { NavigationRail } from './NavigationRail';
import { accountRoutes, framedRoutes } from './screenRoutes';

export function AppRoutes() {
  return (
    <Routes>
      {/* Outside the frame, so that "/" draws nothing before the sign-in screen: not the rail first. */}
      <Route path="/" element={<Navigate to="/login" replace />} />
      <Route path="/login" element={<LoginScreen />} />
      {accountRoutes.map(({ path, screen: Screen }) => (
        <Route key={path} path={path} element={<Screen />} />
      ))}
      <Route path="*" element={<AppFrame />} />
    </Routes>
  );
}

function AppFrame() {
  // On "/chat" the rail moves into the content column, beside the chat screen.
  const { pathname } = useLocation();
  const railInside = framedRoutes.some((route) => route.railInside && matchPath(route.path, pathname) !== null);
  return (
    <div className="flex h-screen w-full overflow-hidden bg-dark-bg text-ink">
      {!railInside && <NavigationRail />}
      <main data-testid="content" className="flex min-w-0 flex-1 flex-col overflow-hidden pb-20 md:pb-0">
        <Routes>
          {framedRoutes.map((route) => (
            <Route
              key={route.path}
              path={route.path}
              element={route.railInside ? <RailInside screen={route.screen} /> : <route.screen />}
            />
          ))}
          <Route path="*" element={null} />
        </Routes>
      </main>
      {/* Here rather than in a screen: the offer outlives the screen a delete leaves (a closed editor). */}
      <UndoToast />
    </div>
  );
}

function RailInside({ screen: Screen }: { screen: LazyScreenComponent<object> }) {
  return (
    <div className="flex h-full w-full overflow-hidden">
      <NavigationRail />
      <Screen />
    </div>
  );
}
