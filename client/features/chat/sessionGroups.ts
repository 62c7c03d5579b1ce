// Sorts conversations into the side list's and the history overlay's groups by calendar day, so
// that no conversation falls between two groups whatever the hour it was made.
import type { Conversation } from './chatRecords';

export type GroupName = 'Today' | 'Previous 7 Days' | 'Older';

export interface SessionGroup {
  name: GroupName;
  conversations: Conversation[];
}

const DAY_MS = 86_400_000;

/** Midnight of the local calendar day of `at`. */
function startOfDay(at: Date): number {
  return new Date(at.getFullYear(), at.getMonth(), at.getDate()).getTime();
}

/** Whole calendar days between the two local dates; daylight-saving days still count as one. */
export function calendarDaysBetween(earlier: Date, later: Date): number {
  return Math.round((startOfDay(later) - startOfDay(earlier)) / DAY_MS);
}

function groupOf(conversation: Conversation, now: Date): GroupName | null {
  const created = new Date(conversation.created_at);
  if (Number.isNaN(created.getTime())) return 'Older';
  const days = calendarDaysBetween(created, now);
  // A clock a little behind the service's can make a new conversation look as if from tomorrow.
  if (days <= 0) return 'Today';
  if (days <= 7) return 'Previous 7 Days';
  return 'Older';
}

/** Groups in the order Today, Previous 7 Days, Older; empty groups are left out. */
export function groupSessions(
  conversations: Conversation[],
  now: Date,
  { withOlder }: { withOlder: boolean },
): SessionGroup[] {
  const groups: SessionGroup[] = [
    { name: 'Today', conversations: [] },
    { name: 'Previous 7 Days', conversations: [] },
    { name: 'Older', conversations: [] },
  ];
  for (const conversation of conversations) {
    const name = groupOf(conversation, now);
    const group = groups.find((g) => g.name === name);
    if (name === 'Older' && !withOlder) continue;
    group?.conversations.push(conversation);
  }
  return groups.filter((g) => g.conversations.length > 0);
}

/** Newest first by creation time; conversations with an unreadable time go last, in list order. */
export function newestFirst(conversations: Conversation[]): Conversation[] {
  const time = (c: Conversation) => {
    const t = new Date(c.created_at).getTime();
    return Number.isNaN(t) ? -Infinity : t;
  };
  return [...conversations].sort((a, b) => time(b) - time(a));
}

export function timeLabel(iso: string): string {
  return new Date(iso).toLocaleTimeString('en-US', { hour: '2-digit', minute: '2-digit' });
}

export function dayLabel(iso: string): string {
  return new Date(iso).toLocaleDateString('en-US', { month: 'short', day: 'numeric' });
}
