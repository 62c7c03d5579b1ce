// The dashboard at "/home": greeting, the assistant's recommendation, upcoming tasks, figures and shortcuts.
import { useMemo } from 'react';
import { useNavigate } from 'react-router';
import { useAuth } from '../../core/session/AuthProvider';
import { Greeting } from './Greeting';
import { QuickActions } from './QuickActions';
import { QuickStats } from './QuickStats';
import { RecommendationCard } from './RecommendationCard';
import { UpcomingTimeline } from './UpcomingTimeline';
import { firstName, greetingAt } from './greeting';
import { homeFigures } from './homeFigures';
import { timelineItems } from './upcomingTimeline';
import { useHomeData } from './useHomeData';
import { useRecommendation, useRegeneration } from './useRecommendation';

export function HomeScreen() {
  const { token } = useAuth();
  // Each session gets a dashboard of its own: on sign-out, or another user's sign-in, the old one
  // is dropped whole, recommendation and figures included, and a generation still under way for
  // it can no longer show.
  return <Dashboard key={token ?? 'signed-out'} />;
}

function Dashboard() {
  const { user } = useAuth();
  const navigate = useNavigate();
  const { recommendation, generate } = useRecommendation();
  const { tasks, notesCount, loading } = useHomeData(generate);
  useRegeneration(!loading, tasks, notesCount, generate);
  const figures = useMemo(() => homeFigures(tasks), [tasks]);
  const items = useMemo(() => timelineItems(tasks), [tasks]);

  return (
    <div className="h-full overflow-y-auto">
      <div className="animate-fade-in mx-auto flex max-w-[1400px] flex-col gap-8 px-4 py-8 sm:px-6 md:gap-10 md:px-8 lg:py-12">
        <Greeting greeting={greetingAt(new Date().getHours())} name={firstName(user)} />
        <RecommendationCard recommendation={recommendation} onRegenerate={() => generate(tasks, notesCount)} />
        <div className="grid grid-cols-1 gap-8 lg:grid-cols-[minmax(0,1fr)_380px]">
          <UpcomingTimeline items={items} loading={loading} onGo={navigate} />
          <aside className="hidden flex-col gap-6 lg:flex">
            <QuickStats figures={figures} notesCount={notesCount} onGo={navigate} />
            <QuickActions onGo={navigate} />
          </aside>
        </div>
      </div>
    </div>
  );
}
