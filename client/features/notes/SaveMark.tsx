// The editor header's save state: what the service really holds, with a retry after a failure.
import type { SaveState } from './saveQueue';

const LOOK: Record<SaveState, { dot: string; text: string; word: string }> = {
  saved: { dot: 'bg-green-500', text: 'text-mist', word: 'Saved' },
  saving: { dot: 'bg-primary animate-pulse', text: 'text-mist', word: 'Saving...' },
  failed: { dot: 'bg-red-500', text: 'text-red-400', word: 'Not saved' },
};

export function SaveMark({ state, onRetry }: { state: SaveState; onRetry: () => void }) {
  const look = LOOK[state];
  return (
    <div role="status" className={`flex items-center gap-2 font-mono text-xs ${look.text}`}>
      <span className={`size-1.5 rounded-full ${look.dot}`} />
      <span className={state === 'failed' ? '' : 'hidden sm:inline'}>{look.word}</span>
      {state === 'failed' && (
        <button type="button" className="underline hover:text-red-300" onClick={onRetry}>
          Retry
        </button>
      )}
    </div>
  );
}
