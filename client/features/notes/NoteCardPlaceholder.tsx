// A note card in grey while the library loads.
import { Bar, PlaceholderFrame } from '../../ui/Placeholders';

export function NoteCardPlaceholder() {
  return (
    <PlaceholderFrame className="border border-white/5 rounded-xl bg-card-bg p-5">
      <div className="mb-3 flex items-center gap-2">
        <Bar className="h-4 w-24" />
        <Bar className="h-4 w-16" />
      </div>
      <Bar className="mb-3 h-6 w-3/4" />
      <Bar className="mb-2 h-4 w-full" />
      <Bar className="mb-4 h-4 w-5/6" />
      <div className="flex gap-2">
        <Bar className="h-6 w-16 rounded-full" />
        <Bar className="h-6 w-20 rounded-full" />
      </div>
    </PlaceholderFrame>
  );
}
