// A knowledge document card in grey while the library loads.
import { Bar, PlaceholderFrame } from '../../ui/Placeholders';

export function DocumentCardPlaceholder() {
  return (
    <PlaceholderFrame className="border border-white/5 rounded-xl bg-card-bg p-6">
      <div className="mb-4 flex items-center gap-3">
        <Bar className="size-12 rounded-lg" />
        <Bar className="h-5 w-20" />
      </div>
      <Bar className="mb-3 h-5 w-4/5" />
      <div className="mb-4 flex gap-2">
        <Bar className="h-5 w-16 rounded-full" />
        <Bar className="h-5 w-20 rounded-full" />
        <Bar className="h-5 w-14 rounded-full" />
      </div>
      <div className="flex justify-between border-t border-white/5 pt-4">
        <Bar className="h-4 w-24" />
        <Bar className="h-4 w-20" />
      </div>
    </PlaceholderFrame>
  );
}
