// The priority in upper case, tinted by its colour.
import { priorityTint } from './priorityStyle';

export function PriorityBadge({ priority, className }: { priority: string; className: string }) {
  return (
    <span className={`rounded border font-mono uppercase ${priorityTint(priority)} ${className}`}>{priority}</span>
  );
}
