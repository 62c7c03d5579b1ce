import { renderHook, waitFor } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { useColumnsInTurn } from './useColumnsInTurn';

describe('useColumnsInTurn', () => {
  it.each([
    { columns: 1, steps: [1] },
    { columns: 3, steps: [1, 2, 3] },
  ])('draws $columns column(s) one after another: $steps', async ({ columns, steps }) => {
    const seen: number[] = [];
    const { result } = renderHook(() => {
      const drawn = useColumnsInTurn(columns);
      if (seen.at(-1) !== drawn) seen.push(drawn);
      return drawn;
    });
    await waitFor(() => expect(result.current).toBe(columns));
    // Never more than the board has, and never two at once.
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(seen).toEqual(steps);
  });
});
