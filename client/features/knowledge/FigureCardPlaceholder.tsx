// A summary tile in grey while the library loads.
import { Bar, PlaceholderFrame } from '../../ui/Placeholders';

export function FigureCardPlaceholder() {
  return (
    <PlaceholderFrame className="border border-white/5 rounded-xl bg-card-bg p-5">
      <div className="mb-3 flex items-center gap-3">
        <Bar className="size-6" />
        <Bar className="h-8 w-16" />
      </div>
      <Bar className="h-4 w-24" />
    </PlaceholderFrame>
  );
}
