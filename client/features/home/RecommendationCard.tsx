// The assistant's recommendation for this moment, with its age and the "Regenerate" button.
import { Icon } from '../../ui/Icon';
import { Bar, PlaceholderFrame } from '../../ui/Placeholders';
import type { RecommendationState } from './useRecommendation';

type Props = { recommendation: RecommendationState; onRegenerate: () => void };

export function RecommendationCard({ recommendation, onRegenerate }: Props) {
  const { loading, title, description, updatedAt } = recommendation;
  return (
    <section aria-label="AI Recommendation" aria-busy={loading} className="group animate-fade-in-scale relative">
      <div className="absolute -inset-1 rounded-2xl bg-linear-to-r from-gold to-bronze opacity-20 blur-xl transition-opacity duration-500 group-hover:opacity-40" />
      <div className="relative overflow-hidden rounded-2xl border border-white/5 bg-[#141416] p-5 sm:p-8">
        <Icon
          name="bolt"
          size={120}
          className="pointer-events-none absolute -top-6 -right-6 text-white opacity-[0.04]"
        />
        <div className="relative flex flex-col gap-5 sm:flex-row sm:items-start sm:justify-between sm:gap-6">
          <div className="min-w-0 flex-1">
            <div className="mb-4 flex flex-wrap items-center gap-x-3 gap-y-1">
              <span className="size-1.5 animate-pulse rounded-full bg-gold" />
              <span className="font-mono text-xs tracking-widest text-gold uppercase">AI Recommendation</span>
              <span className="text-xs text-gray-500">Updated {updatedAt.toLocaleTimeString()}</span>
            </div>
            {loading ? (
              <PlaceholderFrame className="space-y-3">
                <Bar className="h-8 w-3/4" />
                <Bar className="h-4 w-full" />
              </PlaceholderFrame>
            ) : (
              <>
                <h2 className="mb-2 font-serif text-2xl text-white sm:text-3xl">{title}</h2>
                <p className="max-w-lg leading-relaxed text-gray-400">{description}</p>
              </>
            )}
          </div>
          <button
            type="button"
            onClick={onRegenerate}
            disabled={loading}
            className="flex shrink-0 items-center gap-2 self-start rounded-lg bg-gold/10 px-4 py-2 text-sm font-medium text-gold transition hover:bg-gold/20 disabled:cursor-not-allowed disabled:opacity-50"
          >
            <Icon
              name={loading ? 'progress_activity' : 'refresh'}
              size={18}
              className={loading ? 'animate-spin' : ''}
            />
            Regenerate
          </button>
        </div>
      </div>
    </section>
  );
}
