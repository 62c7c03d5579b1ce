// A glyph of the bundled icon font, named by its ligature; `filled` switches the font's fill axis.
import type { CSSProperties } from 'react';

type IconProps = {
  name: string;
  filled?: boolean;
  className?: string;
  size?: number;
};

export function Icon({ name, filled = false, className = '', size }: IconProps) {
  const style: CSSProperties = { fontVariationSettings: `'FILL' ${filled ? 1 : 0}` };
  if (size !== undefined) style.fontSize = `${size}px`;
  return (
    <span aria-hidden="true" className={`material-symbols-outlined select-none ${className}`} style={style}>
      {name}
    </span>
  );
}
