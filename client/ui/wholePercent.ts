// Whole percentages as the dashboards show them.

/** value / total × 100 to the nearest whole number, halves up, in integers so 12.5 never reads 12.4999…; 0 without a total. */
export function wholePercent(value: number, total: number): number {
  return total === 0 ? 0 : Math.floor((value * 200 + total) / (total * 2));
}
