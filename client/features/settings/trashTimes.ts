// The trash's times in words, counted from now: when an item was deleted, and when the service
// will remove it for good.
const UNITS: [Intl.RelativeTimeFormatUnit, number][] = [
  ['day', 86_400_000],
  ['hour', 3_600_000],
  ['minute', 60_000],
];

const relative = new Intl.RelativeTimeFormat('en', { numeric: 'auto' });

/** "5 minutes ago", "yesterday", "in 30 days"; null for a time that cannot be read. */
function fromNow(iso: string, now: number): string | null {
  const at = Date.parse(iso);
  if (Number.isNaN(at)) return null;
  const apart = at - now;
  for (const [unit, ms] of UNITS) if (Math.abs(apart) >= ms) return relative.format(Math.round(apart / ms), unit);
  return apart < 0 ? 'just now' : 'in a moment';
}

export function deletedWhen(iso: string, now: number): string {
  const when = fromNow(iso, now);
  return when ? `Deleted ${when}` : 'Deleted';
}

/** A time already past means the service's next sweep takes it. */
export function purgedWhen(iso: string, now: number): string {
  const when = Date.parse(iso) > now ? fromNow(iso, now) : 'soon';
  return when ? `Removed for good ${when}` : '';
}

/** The full date and time, for a tooltip. */
export function exactTime(iso: string): string | undefined {
  const at = new Date(iso);
  return Number.isNaN(at.getTime()) ? undefined : at.toLocaleString();
}
