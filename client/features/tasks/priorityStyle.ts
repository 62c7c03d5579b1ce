// The tint of a priority badge on the card and in the detail view; an unknown priority gets none.
const tints: Record<string, string> = {
  urgent: 'text-purple-400 bg-purple-400/10 border-purple-400/20',
  high: 'text-red-400 bg-red-400/10 border-red-400/20',
  medium: 'text-yellow-400 bg-yellow-400/10 border-yellow-400/20',
  low: 'text-green-400 bg-green-400/10 border-green-400/20',
};

export function priorityTint(priority: string): string {
  return tints[priority] ?? 'text-ink border-white/20';
}
