// Summaries of timing samples, shared by the browser benchmarks.

/** The nearest-rank percentile of an ascending list. */
export function percentile(sorted, p) {
  return sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
}

/** Milliseconds with one decimal, as the figures are printed. */
export function ms(value) {
  return `${value.toFixed(1)} ms`;
}
