// A count of bytes as people read file sizes: "512 B", "1.5 KB", "12.4 MB" (steps of 1024).

const UNITS = ['KB', 'MB', 'GB'];

export function byteSize(bytes: number): string {
  if (bytes < 1024) return `${Math.max(0, Math.round(bytes))} B`;
  let value = bytes;
  let unit = '';
  for (const next of UNITS) {
    value /= 1024;
    unit = next;
    if (value < 1024) break;
  }
  // One decimal while it says something; "120 MB" rather than "120.3 MB".
  return `${value < 100 ? value.toFixed(1).replace(/\.0$/, '') : Math.round(value)} ${unit}`;
}
