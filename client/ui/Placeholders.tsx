// Pulsing grey stand-ins, shaped like the cards and rows they replace while a screen loads.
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

const card = 'border border-white/5';

export function TaskCardPlaceholder() {
  return (
    <PlaceholderFrame className={`${card} rounded-xl bg-[#1a1a1a] p-4`}>
      <div className="mb-3 flex items-center justify-between">
        <Bar className="h-3 w-16" />
        <Bar className="h-5 w-12" />
      </div>
      <Bar className="mb-2 h-5 w-4/5" />
      <Bar className="mb-2 h-4 w-full" />
      <Bar className="mb-3 h-4 w-3/4" />
      <div className="flex items-center justify-between">
        <Bar className="h-4 w-20" />
        <Bar className="h-4 w-16" />
      </div>
    </PlaceholderFrame>
  );
}

export function NoteCardPlaceholder() {
  return (
    <PlaceholderFrame className={`${card} rounded-xl bg-card-bg p-5`}>
      <div className="mb-3 flex items-center gap-2">
        <Bar className="h-4 w-24" />
        <Bar className="h-4 w-16" />
      </div>
      <Bar className="mb-3 h-6 w-3/4" />
      <Bar className="mb-2 h-4 w-full" />
      <Bar className="mb-4 h-4 w-5/6" />
      <div className="flex gap-2">
        <Bar className="h-6 w-16 rounded-full" />
        <Bar className="h-6 w-20 rounded-full" />
      </div>
    </PlaceholderFrame>
  );
}

export function DocumentCardPlaceholder() {
  return (
    <PlaceholderFrame className={`${card} rounded-xl bg-card-bg p-6`}>
      <div className="mb-4 flex items-center gap-3">
        <Bar className="size-12 rounded-lg" />
        <Bar className="h-5 w-20" />
      </div>
      <Bar className="mb-3 h-5 w-4/5" />
      <div className="mb-4 flex gap-2">
        <Bar className="h-5 w-16 rounded-full" />
        <Bar className="h-5 w-20 rounded-full" />
        <Bar className="h-5 w-14 rounded-full" />
      </div>
      <div className="flex justify-between border-t border-white/5 pt-4">
        <Bar className="h-4 w-24" />
        <Bar className="h-4 w-20" />
      </div>
    </PlaceholderFrame>
  );
}

export function FigureCardPlaceholder() {
  return (
    <PlaceholderFrame className={`${card} rounded-xl bg-card-bg p-5`}>
      <div className="mb-3 flex items-center gap-3">
        <Bar className="size-6" />
        <Bar className="h-8 w-16" />
      </div>
      <Bar className="h-4 w-24" />
    </PlaceholderFrame>
  );
}

export function SessionRowPlaceholder() {
  return (
    <PlaceholderFrame className="flex items-start gap-3 p-3">
      <Bar className="size-5 shrink-0" />
      <div className="flex-1">
        <Bar className="mb-2 h-4 w-3/4" />
        <Bar className="h-3 w-16" />
      </div>
    </PlaceholderFrame>
  );
}

export function ListRowPlaceholder() {
  return (
    <PlaceholderFrame className="flex items-center gap-3 p-3">
      <Bar className="size-5 shrink-0" />
      <div className="flex-1">
        <Bar className="h-4 w-2/3" />
      </div>
      <Bar className="h-4 w-8" />
    </PlaceholderFrame>
  );
}
