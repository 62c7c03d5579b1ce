// A row of the chat's session list in grey while it loads.
import { Bar, PlaceholderFrame } from '../../ui/Placeholders';

export function SessionRowPlaceholder() {
  return (
    <PlaceholderFrame className="flex items-start gap-3 p-3">
      <Bar className="size-5 shrink-0" />
      <div className="flex-1">
        <Bar className="mb-2 h-4 w-3/4" />
        <Bar className="h-3 w-16" />
      </div>
    </PlaceholderFrame>
  );
}
