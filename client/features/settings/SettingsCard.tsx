// The framing shared by the settings sections: a heading with its line, and the cards below it.
import type { ReactNode } from 'react';

export function SettingsSection({
  title,
  subtitle,
  children,
}: {
  title: string;
  subtitle: string;
  children?: ReactNode;
}) {
  return (
    <section className="flex flex-col gap-6">
      <header>
        <h2 className="font-serif text-2xl text-white">{title}</h2>
        <p className="mt-1 text-sm text-white/40">{subtitle}</p>
      </header>
      <div className="flex flex-col gap-4">{children}</div>
    </section>
  );
}

export function SettingsCard({ children, className = '' }: { children: ReactNode; className?: string }) {
  return <div className={`rounded-xl border border-white/10 bg-card-bg p-6 ${className}`}>{children}</div>;
}

/** The look of the buttons that are shown but have no action yet. */
export const inertButtonClass =
  'shrink-0 whitespace-nowrap rounded-lg border border-white/10 px-4 py-2 text-sm text-white/80 transition hover:bg-white/5';
