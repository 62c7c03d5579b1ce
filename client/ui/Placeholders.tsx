// The pulse and sweep that every loading placeholder is drawn with; each screen shapes its own from these bars.
import type { ReactNode } from 'react';

type BarProps = { className: string };

/** One rounded bar of white at 5 %; sizes come in as utility classes. */
export function Bar({ className }: BarProps) {
  return <div className={`rounded bg-white/5 ${className}`} />;
}

type FrameProps = { className: string; children: ReactNode };

/** The pulsing frame with the light band sweeping across it. */
export function PlaceholderFrame({ className, children }: FrameProps) {
  return (
    <div aria-hidden="true" data-placeholder className={`relative animate-pulse overflow-hidden ${className}`}>
      {children}
      <div className="pointer-events-none absolute inset-0 animate-shimmer bg-linear-to-r from-transparent via-white/5 to-transparent" />
    </div>
  );
}
