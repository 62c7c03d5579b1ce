// "Priority Distribution": a row per priority with its count, its share and a filled track.
import { wholePercent } from '../../ui/wholePercent';
import { AnalyticsPanel } from './AnalyticsPanel';
import type { TaskStats } from './analyticsRecords';

export function PriorityDistribution({ stats }: { stats: TaskStats }) {
  const rows = [
    { label: 'High Priority', count: stats.highPriority, colour: '#f87171' },
    { label: 'Medium Priority', count: stats.mediumPriority, colour: '#facc15' },
    { label: 'Low Priority', count: stats.lowPriority, colour: '#4ade80' },
  ];
  return (
    <AnalyticsPanel title="Priority Distribution" aside={`${stats.total} tasks`} className="animate-slide-in-right">
      <div className="space-y-6">
        {rows.map((row) => {
          const percent = wholePercent(row.count, stats.total);
          return (
            <div key={row.label} role="group" aria-label={row.label}>
              <div className="mb-2 flex items-center justify-between text-sm">
                <span className="text-white/80">{row.label}</span>
                <span className="font-mono text-white/60">{`${row.count} (${percent}%)`}</span>
              </div>
              <div className="h-2 overflow-hidden rounded-full bg-white/5">
                <div
                  className="h-full rounded-full transition-[width] duration-500"
                  style={{ width: `${percent}%`, backgroundColor: row.colour }}
                />
              </div>
            </div>
          );
        })}
      </div>
    </AnalyticsPanel>
  );
}
