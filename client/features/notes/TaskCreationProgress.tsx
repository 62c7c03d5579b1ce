// The layer that covers the editor while action items become tasks, with the progress bar.
import { Icon } from '../../ui/Icon';

export function TaskCreationProgress({ progress }: { progress: number }) {
  return (
    <div className="fixed inset-0 z-60 flex items-center justify-center bg-black/50 backdrop-blur-sm">
      <div
        role="progressbar"
        aria-valuenow={progress}
        aria-label="Creating Tasks..."
        className="w-80 rounded-xl border border-white/10 bg-field p-6"
      >
        <div className="mb-4 flex items-center gap-2 text-white">
          <Icon name="progress_activity" className="animate-spin text-primary" />
          Creating Tasks...
        </div>
        <div className="h-2 overflow-hidden rounded-full bg-white/10">
          <div
            className="h-full bg-linear-to-r from-primary to-light-gold transition-[width] duration-300"
            style={{ width: `${progress}%` }}
          />
        </div>
        <div className="mt-2 text-xs text-mist">{progress}% complete</div>
      </div>
    </div>
  );
}
