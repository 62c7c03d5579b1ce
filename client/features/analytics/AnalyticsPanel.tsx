// The frame every chart of the screen sits in: a titled card with an optional figure at the right.
import type { ReactNode } from 'react';

type Props = { title: string; aside?: string; className?: string; children: ReactNode };

export function AnalyticsPanel({ title, aside, className = '', children }: Props) {
  return (
    <section aria-label={title} className={`rounded-xl border border-white/10 bg-card-bg p-4 sm:p-6 ${className}`}>
      <div className="mb-4 flex items-center justify-between gap-2 sm:mb-6">
        <h2 className="font-serif text-lg text-white sm:text-xl">{title}</h2>
        {aside && <span className="font-mono text-xs text-white/40">{aside}</span>}
      </div>
      {children}
    </section>
  );
}
