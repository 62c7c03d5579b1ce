// The deadline as the task card and the home timeline ("Today", "Oct 24") and the detail view ("Oct 24, 2025") write it.

const BARE_DATE = /^(\d{4})-(\d{2})-(\d{2})$/;

// Written from a table rather than with Intl: the first date formatter a page makes loads the
// locale data, which costs more than drawing a whole board of cards. The client speaks en-US.
const MONTHS = ['Jan', 'Feb', 'Mar', 'Apr', 'May', 'Jun', 'Jul', 'Aug', 'Sep', 'Oct', 'Nov', 'Dec'];

const shortDay = (day: Date) => `${MONTHS[day.getMonth()]} ${day.getDate()}`;
const longDay = (day: Date) => `${shortDay(day)}, ${day.getFullYear()}`;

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
  return relativeName(day, now) ?? shortDay(day);
}

export function formatDeadlineLong(deadline: string | undefined, now = new Date()): string {
  if (!deadline) return 'No deadline';
  const day = deadlineDay(deadline);
  if (!day) return deadline;
  return relativeName(day, now) ?? longDay(day);
}
