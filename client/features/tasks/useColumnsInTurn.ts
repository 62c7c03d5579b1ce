// How many of the board's columns have their cards drawn: the first at once, each next one a frame
// later, so that no single frame lays out every column's cards. The columns fade in one after
// another (each starts a tenth of a second later, unseen until then), so a column's cards arrive
// before it can be seen.
import { startTransition, useEffect, useState } from 'react';
import { afterNextPaint } from '../../ui/afterNextPaint';

export function useColumnsInTurn(count: number): number {
  const [drawn, setDrawn] = useState(1);
  useEffect(() => {
    if (drawn >= count) return;
    let current = true;
    afterNextPaint(() => {
      if (current) startTransition(() => setDrawn((columns) => columns + 1));
    });
    return () => {
      current = false;
    };
  }, [drawn, count]);
  return drawn;
}
