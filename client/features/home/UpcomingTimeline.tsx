// "Upcoming Tasks": a timeline of the next deadlines, its loading rows and its empty view.
import { Icon } from '../../ui/Icon';
import { Bar, PlaceholderFrame } from '../../ui/Placeholders';
import { SectionHeader } from './SectionHeader';
import type { TimelineItem } from './upcomingTimeline';

type Props = { items: TimelineItem[]; loading: boolean; onGo: (path: string) => void };

export function UpcomingTimeline({ items, loading, onGo }: Props) {
  return (
    <section aria-labelledby="upcoming-tasks" className="min-w-0">
      <SectionHeader
        id="upcoming-tasks"
        title="Upcoming Tasks"
        size="text-2xl"
        action="View All Tasks"
        actionLook="font-mono text-xs tracking-wider text-gray-500 uppercase hover:text-gold"
        onAction={() => onGo('/tasks')}
      />
      {loading ? (
        <TimelinePlaceholder />
      ) : items.length === 0 ? (
        <EmptyTimeline onCreate={() => onGo('/tasks')} />
      ) : (
        <ol className="relative space-y-4">
          {/* Centred under the dots: the label's width plus the gap plus half a dot. */}
          <span className="absolute top-2 bottom-2 left-[83.5px] w-px bg-linear-to-b from-bronze/60 via-white/10 to-transparent sm:left-[99.5px]" />
          {items.map((item) => (
            <TimelineRow key={item.id} item={item} />
          ))}
        </ol>
      )}
    </section>
  );
}

function TimelineRow({ item }: { item: TimelineItem }) {
  const gold = item.highlighted;
  return (
    <li className="group relative flex items-start gap-4">
      <span
        className={`w-16 shrink-0 pt-[18px] text-right font-mono text-xs sm:w-20 ${gold ? 'text-gold' : 'text-gray-500'}`}
      >
        {item.label}
      </span>
      <span
        className={`relative mt-[22px] size-2 shrink-0 rounded-full transition ${
          gold ? 'bg-gold shadow-gold-glow' : 'bg-gray-600 group-hover:bg-gold'
        }`}
      />
      <div
        className={`flex min-w-0 flex-1 items-center justify-between gap-3 rounded-xl border p-4 transition ${
          gold ? 'border-gold/30 bg-gold/5' : 'border-white/5 bg-card-bg group-hover:border-gold/20'
        }`}
      >
        <div className="min-w-0">
          <div className="flex min-w-0 flex-wrap items-center gap-x-2 gap-y-1">
            <h3
              className={`min-w-0 font-medium break-words transition ${gold ? 'text-gold' : 'text-gray-200 group-hover:text-gold'}`}
            >
              {item.title}
            </h3>
            {item.badge && (
              <span className="shrink-0 rounded bg-red-500/10 px-1.5 py-0.5 font-mono text-[10px] text-red-400 uppercase">
                {item.badge}
              </span>
            )}
          </div>
          <p className="truncate text-sm text-gray-500">{item.description}</p>
        </div>
        <Icon
          name={item.icon}
          size={20}
          className={`shrink-0 transition ${gold ? 'text-gold' : 'text-gray-600 group-hover:text-gold'}`}
        />
      </div>
    </li>
  );
}

function TimelinePlaceholder() {
  return (
    <div className="space-y-4">
      {[0, 1, 2].map((row) => (
        <PlaceholderFrame key={row} className="flex items-start gap-4">
          <div className="flex w-16 shrink-0 justify-end pt-5 sm:w-20">
            <Bar className="h-3 w-10" />
          </div>
          <div className="flex-1 space-y-2 rounded-xl border border-white/5 bg-card-bg p-4">
            <Bar className="h-4 w-1/2" />
            <Bar className="h-3 w-3/4" />
          </div>
        </PlaceholderFrame>
      ))}
    </div>
  );
}

function EmptyTimeline({ onCreate }: { onCreate: () => void }) {
  return (
    <div className="flex flex-col items-center rounded-xl border border-white/5 bg-card-bg px-4 py-12 text-center">
      <Icon name="event_available" size={40} className="mb-3 text-gray-600" />
      <p className="text-gray-500">No upcoming tasks with deadlines.</p>
      <button type="button" onClick={onCreate} className="mt-3 text-sm text-gold transition hover:text-light-gold">
        Create a task →
      </button>
    </div>
  );
}
