// The calm word where a list has nothing in it yet: a faint glyph in a circle, a line saying so,
// and a sentence on how things come to be there.
import type { ReactNode } from 'react';
import { Icon } from './Icon';

type Props = { icon: string; title: string; children: ReactNode; className?: string };

export function EmptyNotice({ icon, title, children, className = '' }: Props) {
  return (
    <div className={`flex flex-col items-center gap-3 text-center ${className}`}>
      <span className="flex size-12 items-center justify-center rounded-full bg-white/5 text-white/40">
        <Icon name={icon} size={24} />
      </span>
      <p className="font-medium text-white">{title}</p>
      <p className="max-w-sm text-sm text-white/40">{children}</p>
    </div>
  );
}
