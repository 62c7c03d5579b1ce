// The loading layout: the header's title bar and four skeleton cards where the headline cards go.
import { Bar, PlaceholderFrame } from '../../ui/Placeholders';

function StatCardPlaceholder() {
  return (
    <PlaceholderFrame className="rounded-xl border border-white/10 bg-card-bg p-4 sm:p-5">
      <Bar className="mb-3 size-8" />
      <Bar className="mb-2 h-8 w-16" />
      <Bar className="h-4 w-24" />
    </PlaceholderFrame>
  );
}

export function AnalyticsPlaceholder() {
  return (
    <div data-testid="analytics-loading">
      <PlaceholderFrame className="border-b border-white/5 px-4 py-4 sm:px-6">
        <Bar className="h-6 w-32" />
      </PlaceholderFrame>
      <div className="mx-auto max-w-7xl p-4 sm:p-6">
        <div className="grid grid-cols-2 gap-4 lg:grid-cols-4">
          {[0, 1, 2, 3].map((card) => (
            <StatCardPlaceholder key={card} />
          ))}
        </div>
      </div>
    </div>
  );
}
