// A task card in grey while the board loads.
import { Bar, PlaceholderFrame } from '../../ui/Placeholders';

export function TaskCardPlaceholder() {
  return (
    <PlaceholderFrame className="border border-white/5 rounded-xl bg-card-raised p-4">
      <div className="mb-3 flex items-center justify-between">
        <Bar className="h-3 w-16" />
        <Bar className="h-5 w-12" />
      </div>
      <Bar className="mb-2 h-5 w-4/5" />
      <Bar className="mb-2 h-4 w-full" />
      <Bar className="mb-3 h-4 w-3/4" />
      <div className="flex items-center justify-between">
        <Bar className="h-4 w-20" />
        <Bar className="h-4 w-16" />
      </div>
    </PlaceholderFrame>
  );
}
