import { afterEach, describe, expect, it } from 'vitest';
import { formatDeadlineLong, formatDeadlineShort } from './deadlineFormat';

const zoneAtStart = process.env.TZ;
afterEach(() => {
  process.env.TZ = zoneAtStart;
});

// From the far east of the date line to the far west: a bare date is the same day everywhere.
describe.each(['Pacific/Kiritimati', 'Asia/Tokyo', 'UTC', 'America/Los_Angeles', 'Pacific/Pago_Pago'])(
  'in %s',
  (zone) => {
    const at = (y: number, m: number, d: number, h = 12) => {
      process.env.TZ = zone;
      return new Date(y, m - 1, d, h);
    };

    it.each([
      ['2025-10-24', 'Today', 'Today'],
      ['2025-10-25', 'Tomorrow', 'Tomorrow'],
      ['2025-10-23', 'Oct 23', 'Oct 23, 2025'],
      ['2026-01-01', 'Jan 1', 'Jan 1, 2026'],
    ])('%s on Oct 24 2025 is %s / %s', (deadline, short, long) => {
      const now = at(2025, 10, 24);
      expect(formatDeadlineShort(deadline, now)).toBe(short);
      expect(formatDeadlineLong(deadline, now)).toBe(long);
    });

    it('takes the local day of a date-time', () => {
      const now = at(2025, 10, 24, 0);
      const localNoonTomorrow = new Date(2025, 9, 25, 12).toISOString();
      expect(formatDeadlineShort(localNoonTomorrow, now)).toBe('Tomorrow');
      expect(formatDeadlineLong(new Date(2025, 9, 30, 23, 30).toISOString(), now)).toBe('Oct 30, 2025');
    });

    it('has no deadline line, "No deadline" in the detail, and shows a text that is no date as it came', () => {
      const now = at(2025, 10, 24);
      expect(formatDeadlineShort(undefined, now)).toBeNull();
      expect(formatDeadlineLong(undefined, now)).toBe('No deadline');
      expect(formatDeadlineLong('next week', now)).toBe('next week');
    });
  },
);
