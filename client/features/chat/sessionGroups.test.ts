import { describe, expect, it } from 'vitest';
import type { Conversation } from './chatRecords';
import { groupSessions, newestFirst } from './sessionGroups';

const at = (text: string) => new Date(text);
const conversation = (id: string, created: Date): Conversation => ({
  id,
  user_id: 'u',
  title: id,
  created_at: created.toISOString(),
  updated_at: created.toISOString(),
  revision: 1,
});
const groupOf = (created: Date, now: Date, withOlder = true) =>
  groupSessions([conversation('c', created)], now, { withOlder })[0]?.name ?? 'not listed';

describe('session groups by calendar day', () => {
  // Local times: the groups follow the user's calendar, not 24-hour spans.
  it.each([
    ['00:30 today, seen at 23:50', '2026-03-10T00:30', '2026-03-10T23:50', 'Today'],
    ['23:59 yesterday, seen at 00:01', '2026-03-09T23:59', '2026-03-10T00:01', 'Previous 7 Days'],
    ['30 hours ago', '2026-03-09T02:00', '2026-03-10T08:00', 'Previous 7 Days'],
    ['7 calendar days ago, just after midnight', '2026-03-03T00:01', '2026-03-10T23:59', 'Previous 7 Days'],
    ['8 calendar days ago, just before midnight', '2026-03-02T23:59', '2026-03-10T00:01', 'Older'],
    ['a clock slightly behind: made "tomorrow"', '2026-03-11T00:00:30', '2026-03-10T23:59:50', 'Today'],
  ])('%s: %s', (_case, created, now, expected) => {
    expect(groupOf(at(created), at(now))).toBe(expected);
  });

  it('leaves "Older" out of the side list and empty groups out of both, keeping list order', () => {
    const now = at('2026-03-10T12:00');
    const list = [
      conversation('old', at('2026-01-01T09:00')),
      conversation('week-b', at('2026-03-05T09:00')),
      conversation('today', at('2026-03-10T08:00')),
      conversation('week-a', at('2026-03-08T09:00')),
    ];
    const side = groupSessions(list, now, { withOlder: false });
    expect(side.map((g) => [g.name, g.conversations.map((c) => c.id)])).toEqual([
      ['Today', ['today']],
      ['Previous 7 Days', ['week-b', 'week-a']],
    ]);
    const overlay = groupSessions(newestFirst(list), now, { withOlder: true });
    expect(overlay.map((g) => [g.name, g.conversations.map((c) => c.id)])).toEqual([
      ['Today', ['today']],
      ['Previous 7 Days', ['week-a', 'week-b']],
      ['Older', ['old']],
    ]);
    expect(groupSessions([], now, { withOlder: true })).toEqual([]);
  });
});
