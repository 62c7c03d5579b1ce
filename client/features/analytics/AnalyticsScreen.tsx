// The analytics screen at "/analytics": headline cards and charts counted from the user's tasks and notes.
import { Icon } from '../../ui/Icon';
import { useDrawnMark } from '../../ui/useDrawnMark';
import { AnalyticsPlaceholder } from './AnalyticsPlaceholder';
import { ColumnBars } from './ColumnBars';
import { PriorityDistribution } from './PriorityDistribution';
import { RecentTasks } from './RecentTasks';
import { StatCards } from './StatCards';
import { StatusRing } from './StatusRing';
import { useAnalytics } from './useAnalytics';
import { WorkspaceOverview } from './WorkspaceOverview';

export function AnalyticsScreen() {
  const { figures, loading, loadAnalytics } = useAnalytics();
  useDrawnMark('analytics-drawn', loading);
  return (
    <div className="h-full animate-fade-in overflow-y-auto bg-dark-bg">
      {loading ? (
        <AnalyticsPlaceholder />
      ) : (
        <>
          <header className="flex items-center justify-between gap-4 border-b border-white/5 px-4 py-4 sm:px-6">
            <div className="min-w-0">
              <h1 className="text-lg font-bold text-white sm:text-xl">Analytics</h1>
              <p className="text-sm text-white/40">Real-time productivity insights</p>
            </div>
            <button
              type="button"
              aria-label="Refresh"
              onClick={() => void loadAnalytics()}
              className="flex shrink-0 items-center gap-2 rounded-lg border border-white/10 px-3 py-2 text-sm text-white/60 transition-colors hover:border-primary/30 hover:text-white"
            >
              <Icon name="refresh" size={20} />
              <span className="hidden sm:inline">Refresh</span>
            </button>
          </header>
          <div className="mx-auto flex max-w-7xl flex-col gap-6 p-4 sm:p-6">
            <StatCards figures={figures} />
            <div className="grid grid-cols-1 gap-6 lg:grid-cols-2">
              <ColumnBars columns={figures.columns} total={figures.stats.total} />
              <PriorityDistribution stats={figures.stats} />
            </div>
            <div className="grid grid-cols-1 gap-6 lg:grid-cols-3">
              <StatusRing stats={figures.stats} rate={figures.rate} />
              <RecentTasks tasks={figures.recent} />
            </div>
            <WorkspaceOverview figures={figures} />
          </div>
        </>
      )}
    </div>
  );
}
