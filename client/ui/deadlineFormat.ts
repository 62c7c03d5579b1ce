// The deadline as the task card and the home timeline ("Today", "Oct 24") and the detail view ("Oct 24, 2025") write it.

const BARE_DATE = /^(\d{4})-(\d{2})-(\d{2})$/;

// Made once: `toLocaleDateString` with options builds a new formatter on every call, which costs
// more than the rest of a card's drawing put together. They write a calendar day given as UTC, so
// that a change of the machine's time zone after they were made cannot shift it.
const shortDay = new Intl.DateTimeFormat('en-US', { month: 'short', day: 'numeric', timeZone: 'UTC' });
const longDay = new Intl.DateTimeFormat('en-US', { month: 'short', day: 'numeric', year: 'numeric', timeZone: 'UTC' });

function calendarText(format: Intl.DateTimeFormat, day: Date): string {
  return format.format(Date.UTC(day.getFullYear(), day.getMonth(), day.getDate()));
}

/** The local calendar day of a deadline: a bare date is that very day in every time zone. */
export function deadlineDay(deadline: string): Date | null {
  const bare = BARE_DATE.exec(deadline);
  if (bare) return new Date(Number(bare[1]), Number(bare[2]) - 1, Number(bare[3]));
  const moment = new Date(deadline);
  if (Number.isNaN(moment.getTime())) return null;
  return new Date(moment.getFullYear(), moment.getMonth(), moment.getDate());
}

function sameDay(a: Date, b: Date): boolean {
  return a.getFullYear() === b.getFullYear() && a.getMonth() === b.getMonth() && a.getDate() === b.getDate();
}

function relativeName(day: Date, now: Date): string | null {
  const today = new Date(now.getFullYear(), now.getMonth(), now.getDate());
  const tomorrow = new Date(now.getFullYear(), now.getMonth(), now.getDate() + 1);
  if (sameDay(day, today)) return 'Today';
  if (sameDay(day, tomorrow)) return 'Tomorrow';
  return null;
}

// A text that is no date at all is shown as it came rather than as "Invalid Date".
export function formatDeadlineShort(deadline: string | undefined, now = new Date()): string | null {
  if (!deadline) return null;
  const day = deadlineDay(deadline);
  if (!day) return deadline;
  return relativeName(day, now) ?? calendarText(shortDay, day);
}

export function formatDeadlineLong(deadline: string | undefined, now = new Date()): string {
  if (!deadline) return 'No deadline';
  const day = deadlineDay(deadline);
  if (!day) return deadline;
  return relativeName(day, now) ?? calendarText(longDay, day);
}
