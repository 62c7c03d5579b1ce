// One kept version, read-only in the editor's preview look, with the button that brings it back.
import { ErrorBox } from '../../ui/ErrorBox';
import { goldGradientButton } from '../../ui/buttonStyles';
import { Icon } from '../../ui/Icon';
import { RenderedNote } from './NotePreview';
import type { NoteVersion } from './noteRecords';
import { characters, keptWhen } from './versionLabels';
import type { Reading } from './useNoteHistory';

type Props = {
  reading: Reading<NoteVersion>;
  restoring: boolean;
  /** Why the last restore failed; empty when it did not. */
  failure: string;
  onRestore: () => void;
};

export function NoteVersionView({ reading, restoring, failure, onRestore }: Props) {
  if (reading.state === 'loading') return <p className="p-6 text-sm text-white/40">Loading the version…</p>;
  if (reading.state === 'failed')
    return <ErrorBox className="m-4" message={`Could not load the version: ${reading.reason}`} />;
  const version = reading.value;
  return (
    <>
      <div data-testid="version-text" className="min-h-0 flex-1 overflow-y-auto px-5 py-4">
        <p className="mb-1 font-mono text-[10px] text-mist uppercase">
          {keptWhen(version.created_at)} · {characters(version.content.length)}
        </p>
        <h3 className="mb-4 font-display text-2xl font-bold text-white">{version.title || 'Untitled'}</h3>
        <RenderedNote text={version.content || '*This version was empty.*'} full={false} />
      </div>
      <ErrorBox className="mx-5 mb-3" message={failure} />
      <footer className="flex shrink-0 flex-col gap-3 border-t border-white/5 px-5 py-3 sm:flex-row sm:items-center">
        <p className="flex-1 text-xs text-white/40">
          The text you have now is kept as a version too, so a restore can be undone.
        </p>
        <button
          type="button"
          disabled={restoring}
          onClick={onRestore}
          className={`${goldGradientButton} flex shrink-0 items-center justify-center gap-2 px-4 py-2 text-sm font-bold`}
        >
          <Icon name="history" size={18} />
          {restoring ? 'Restoring…' : 'Restore this version'}
        </button>
      </footer>
    </>
  );
}
