// Who the dashboard greets, and how, at this hour.
import type { User } from '../../core/shapes';

export function greetingAt(hour: number): string {
  if (hour < 12) return 'Good morning';
  if (hour < 18) return 'Good afternoon';
  return 'Good evening';
}

export function firstName(user: User | null): string {
  return user?.full_name?.split(' ')[0] || 'there';
}
