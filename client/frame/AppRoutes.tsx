// Which path shows which screen: the three full-window account screens, and the frame around the rest.
import { Navigate, Route, Routes, useMatch } from 'react-router';
import { ConnectionScreen, LoginScreen, OnboardingScreen } from '../features/account';
import { AnalyticsScreen } from '../features/analytics';
import { ChatScreen } from '../features/chat';
import { HomeScreen } from '../features/home';
import { KnowledgeScreen } from '../features/knowledge';
import { NotesScreen } from '../features/notes';
import { SettingsScreen } from '../features/settings';
import { TasksScreen } from '../features/tasks';
import { NavigationRail } from './NavigationRail';

export function AppRoutes() {
  return (
    <Routes>
      {/* Outside the frame, so that "/" draws nothing before the sign-in screen: not the rail first. */}
      <Route path="/" element={<Navigate to="/login" replace />} />
      <Route path="/login" element={<LoginScreen />} />
      <Route path="/onboarding" element={<OnboardingScreen />} />
      <Route path="/connection" element={<ConnectionScreen />} />
      <Route path="*" element={<AppFrame />} />
    </Routes>
  );
}

function AppFrame() {
  // On "/chat" the rail moves into the content column, beside the chat screen.
  const onChat = useMatch({ path: '/chat', caseSensitive: false, end: true }) !== null;
  return (
    <div className="flex h-screen w-full overflow-hidden bg-dark-bg text-ink">
      {!onChat && <NavigationRail />}
      <main data-testid="content" className="flex min-w-0 flex-1 flex-col overflow-hidden pb-20 md:pb-0">
        <Routes>
          <Route path="/home" element={<HomeScreen />} />
          <Route path="/chat" element={<ChatLayout />} />
          <Route path="/tasks" element={<TasksScreen />} />
          <Route path="/knowledge" element={<KnowledgeScreen />} />
          <Route path="/notes" element={<NotesScreen />} />
          <Route path="/analytics" element={<AnalyticsScreen />} />
          <Route path="/settings" element={<SettingsScreen />} />
          <Route path="*" element={null} />
        </Routes>
      </main>
    </div>
  );
}

function ChatLayout() {
  return (
    <div className="flex h-full w-full overflow-hidden">
      <NavigationRail />
      <ChatScreen />
    </div>
  );
}
