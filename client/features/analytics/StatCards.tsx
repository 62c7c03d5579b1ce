// The four headline cards: tasks, completed, notes and high priority.
import { Icon } from '../../ui/Icon';
import type { AnalyticsFigures } from './analyticsRecords';

export function StatCards({ figures }: { figures: AnalyticsFigures }) {
  const { stats } = figures;
  const cards = [
    {
      label: 'Total Tasks',
      value: stats.total,
      change: `${stats.pending} pending`,
      icon: 'task_alt',
      colour: 'text-[#60a5fa]',
    },
    {
      label: 'Completed',
      value: stats.completed,
      change: `${figures.rate}%`,
      icon: 'check_circle',
      colour: 'text-[#4ade80]',
    },
    {
      label: 'Notes Created',
      value: figures.notes,
      change: `${figures.collections} collections`,
      icon: 'description',
      colour: 'text-[#c084fc]',
    },
    {
      label: 'High Priority',
      value: stats.highPriority,
      change: 'needs attention',
      icon: 'priority_high',
      colour: 'text-[#f87171]',
    },
  ];
  return (
    <div className="grid animate-fade-in-scale grid-cols-2 gap-4 lg:grid-cols-4">
      {cards.map((card) => (
        <div
          key={card.label}
          role="group"
          aria-label={card.label}
          className="rounded-xl border border-white/10 bg-card-bg p-4 transition-colors hover:border-primary/30 sm:p-5"
        >
          <div className="mb-3 flex items-start justify-between gap-2">
            <Icon name={card.icon} size={24} className={card.colour} />
            <span className="truncate rounded bg-white/5 px-2 py-0.5 font-mono text-[10px] text-white/60 sm:text-xs">
              {card.change}
            </span>
          </div>
          <p className="text-2xl font-bold text-white sm:text-3xl">{card.value}</p>
          <p className="text-sm text-white/40">{card.label}</p>
        </div>
      ))}
    </div>
  );
}
