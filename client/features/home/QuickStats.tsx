// "Quick Stats": the board's figures, the completion rate and the notes count.
import { Icon } from '../../ui/Icon';
import type { HomeFigures } from './homeFigures';
import { SectionHeader } from './SectionHeader';

type Props = { figures: HomeFigures; notesCount: number; onGo: (path: string) => void };

export function QuickStats({ figures, notesCount, onGo }: Props) {
  const cells = [
    { caption: 'Total Tasks', value: figures.total, colour: 'text-white' },
    { caption: 'Completed', value: figures.completed, colour: 'text-green-400' },
    { caption: 'Pending', value: figures.pending, colour: 'text-yellow-400' },
    { caption: 'High Priority', value: figures.highPriority, colour: 'text-red-400' },
  ];
  return (
    <section aria-labelledby="quick-stats" className="rounded-2xl border border-white/5 bg-card-bg p-6">
      <SectionHeader
        id="quick-stats"
        title="Quick Stats"
        size="text-xl"
        action="View More →"
        actionLook="text-xs text-gold hover:text-light-gold"
        onAction={() => onGo('/analytics')}
      />
      <div className="grid grid-cols-2 gap-4">
        {cells.map((cell) => (
          <div key={cell.caption} role="group" aria-label={cell.caption} className="rounded-xl bg-white/[0.02] p-4">
            <p className={`font-display text-3xl font-bold ${cell.colour}`}>{cell.value}</p>
            <p className="mt-1 text-[10px] tracking-wider text-gray-500 uppercase">{cell.caption}</p>
          </div>
        ))}
      </div>
      <div className="my-6 border-t border-white/5" />
      <div role="group" aria-label="Completion Rate">
        <div className="mb-2 flex items-center justify-between text-sm">
          <span className="text-gray-400">Completion Rate</span>
          <span className="font-mono text-gold">{figures.rate}%</span>
        </div>
        <div className="h-2 overflow-hidden rounded-full bg-white/5">
          <div
            className="h-full rounded-full bg-linear-to-r from-gold to-light-gold transition-[width] duration-500"
            style={{ width: `${figures.rate}%` }}
          />
        </div>
      </div>
      <div role="group" aria-label="Notes Created" className="mt-6 flex items-center justify-between text-sm">
        <span className="flex items-center gap-2 text-gray-400">
          <Icon name="description" size={18} className="text-purple-400" />
          Notes Created
        </span>
        <span className="font-mono text-white">{notesCount}</span>
      </div>
    </section>
  );
}
