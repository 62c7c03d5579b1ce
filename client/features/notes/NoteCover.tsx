// The picture band above the note's title.
import { Icon } from '../../ui/Icon';

export function NoteCover() {
  return (
    // Isolated, so that the glow blends with the band alone: blended with the page behind it, every
    // keystroke in the editor below would have the whole screen composited again before it shows.
    <div className="group relative isolate mb-8 h-32 overflow-hidden rounded-xl bg-linear-to-br from-stone-top to-stone-bottom md:h-48">
      <div className="absolute inset-0 bg-radial-[at_30%_20%] from-primary/20 via-bronze/10 to-transparent opacity-40 mix-blend-overlay" />
      <button
        type="button"
        className="absolute right-3 bottom-3 flex items-center gap-1 rounded-md bg-black/50 px-2 py-1 text-xs text-white opacity-0 transition group-hover:opacity-100"
      >
        <Icon name="image" size={16} />
        <span className="hidden sm:inline">Change Cover</span>
      </button>
    </div>
  );
}
