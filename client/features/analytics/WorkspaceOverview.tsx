// "Workspace Overview": notes, collections, columns and the completion rate as four tiles.
import { Icon } from '../../ui/Icon';
import { AnalyticsPanel } from './AnalyticsPanel';
import type { AnalyticsFigures } from './analyticsRecords';

export function WorkspaceOverview({ figures }: { figures: AnalyticsFigures }) {
  const tiles = [
    { icon: 'description', colour: 'text-[#c084fc]', value: String(figures.notes), label: 'Notes' },
    { icon: 'folder', colour: 'text-[#60a5fa]', value: String(figures.collections), label: 'Collections' },
    { icon: 'view_column', colour: 'text-[#4ade80]', value: String(figures.columns.length), label: 'Columns' },
    { icon: 'trending_up', colour: 'text-primary', value: `${figures.rate}%`, label: 'Completion Rate' },
  ];
  return (
    <AnalyticsPanel title="Workspace Overview">
      <div className="grid grid-cols-2 gap-4 md:grid-cols-4">
        {tiles.map((tile) => (
          <div key={tile.label} role="group" aria-label={tile.label} className="rounded-lg bg-white/5 p-4 text-center">
            <Icon name={tile.icon} size={28} className={tile.colour} />
            <p className="mt-2 text-2xl font-bold text-white">{tile.value}</p>
            <p className="text-xs text-white/40">{tile.label}</p>
          </div>
        ))}
      </div>
    </AnalyticsPanel>
  );
}
