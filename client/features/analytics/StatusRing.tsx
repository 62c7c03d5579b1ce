// "Task Status": the completion rate inside a ring of completed, in-progress and pending arcs.
import { ringArcs } from './analyticsFigures';
import { AnalyticsPanel } from './AnalyticsPanel';
import type { TaskStats } from './analyticsRecords';

export function StatusRing({ stats, rate }: { stats: TaskStats; rate: number }) {
  const legend = [
    { label: 'Completed', colour: '#22c55e', count: stats.completed },
    { label: 'In Progress', colour: '#3b82f6', count: stats.inProgress },
    { label: 'Pending', colour: '#6b7280', count: stats.pending },
  ];
  return (
    <AnalyticsPanel title="Task Status">
      <div className="relative mx-auto mb-6 size-32 sm:size-40">
        <svg viewBox="0 0 100 100" className="size-full -rotate-90" aria-hidden="true">
          <circle cx="50" cy="50" r="40" fill="none" stroke="#1a1a1e" strokeWidth="20" />
          {ringArcs(stats).map((arc) => (
            <circle
              key={arc.colour}
              data-arc={arc.colour}
              cx="50"
              cy="50"
              r="40"
              fill="none"
              stroke={arc.colour}
              strokeWidth="20"
              strokeDasharray={arc.dash}
              strokeDashoffset={arc.offset}
            />
          ))}
        </svg>
        <div className="absolute inset-0 flex flex-col items-center justify-center">
          <span className="text-2xl font-bold text-white">{rate}%</span>
          <span className="text-xs text-white/40">Complete</span>
        </div>
      </div>
      <ul className="space-y-3">
        {legend.map((entry) => (
          <li key={entry.label} className="flex items-center gap-3 text-sm">
            <span className="size-3 rounded-full" style={{ backgroundColor: entry.colour }} />
            <span className="text-white/80">{entry.label}</span>
            <span className="ml-auto font-mono text-white/60">{entry.count}</span>
          </li>
        ))}
      </ul>
    </AnalyticsPanel>
  );
}
