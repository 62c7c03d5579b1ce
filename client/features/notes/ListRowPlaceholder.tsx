// A row of the notes library's collection list in grey while it loads.
import { Bar, PlaceholderFrame } from '../../ui/Placeholders';

export function ListRowPlaceholder() {
  return (
    <PlaceholderFrame className="flex items-center gap-3 p-3">
      <Bar className="size-5 shrink-0" />
      <div className="flex-1">
        <Bar className="h-4 w-2/3" />
      </div>
      <Bar className="h-4 w-8" />
    </PlaceholderFrame>
  );
}
