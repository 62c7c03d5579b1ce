// Priority colours of the result cards: the task badge, the action item's edge and the item and subtask badges.

const taskBadges: Record<string, { look: string; label: string }> = {
  low: { look: 'bg-gray-500', label: 'Low' },
  medium: { look: 'bg-blue-500', label: 'Medium' },
  high: { look: 'bg-orange-500', label: 'High' },
  urgent: { look: 'bg-red-500', label: 'Urgent' },
};

/** White text on the priority's colour; an unknown priority shows its word on grey. */
export function taskBadge(priority: string): { look: string; label: string } {
  return taskBadges[priority] ?? { look: 'bg-gray-500', label: priority };
}

const blueTint = 'text-blue-400 bg-blue-500/20';
const itemTints: Record<string, string> = {
  low: blueTint,
  medium: 'text-orange-400 bg-orange-500/20',
  high: 'text-red-400 bg-red-500/20',
};

export function actionItemEdge(priority: string | undefined): string {
  const edges: Record<string, string> = {
    low: 'border-l-blue-500',
    medium: 'border-l-orange-500',
    high: 'border-l-red-500',
    urgent: 'border-l-white/10',
  };
  return edges[priority ?? 'medium'] ?? edges.medium;
}

export function actionItemBadge(priority: string): string {
  return itemTints[priority] ?? blueTint;
}

export function subtaskBadge(priority: string): string {
  return itemTints[priority] ?? 'text-gray-300';
}
