// The note's history over the editor: the kept versions beside the chosen one on a wide window, one
// after the other on a narrow one. While a restore is under way the dialog stays, so nothing can be
// typed that the restored text would then meet.
import { useState } from 'react';
import { Icon } from '../../ui/Icon';
import { Layer } from '../../ui/Layer';
import { ModalLayer } from '../../ui/ModalLayer';
import { EmptyNotice } from '../../ui/EmptyNotice';
import { ErrorBox } from '../../ui/ErrorBox';
import { useMinWidth } from '../../ui/useMinWidth';
import { NoteVersionList } from './NoteVersionList';
import { NoteVersionView } from './NoteVersionView';
import { useNoteHistory } from './useNoteHistory';

type Props = {
  noteId: string;
  /** Resolves once the editor shows the restored text. */
  onRestore: (versionId: string) => Promise<void>;
  onClose: () => void;
};

export function NoteHistoryDialog({ noteId, onRestore, onClose }: Props) {
  const { versions, texts, read } = useNoteHistory(noteId);
  const wide = useMinWidth(640);
  const [picked, setPicked] = useState<string | null>(null);
  const [restoring, setRestoring] = useState(false);
  const [failure, setFailure] = useState('');
  const listed = versions.state === 'read' ? versions.value : [];
  // A wide window shows the newest version until another is chosen; a narrow one shows the list first.
  const chosen = picked ?? (wide ? (listed[0]?.id ?? null) : null);

  function choose(id: string) {
    setFailure('');
    setPicked(id);
    read(id);
  }

  async function restore(versionId: string) {
    setRestoring(true);
    setFailure('');
    try {
      await onRestore(versionId);
      onClose();
    } catch (error) {
      console.error('Failed to restore the version:', error);
      setFailure(`Could not restore this version: ${error instanceof Error ? error.message : String(error)}`);
      setRestoring(false);
    }
  }

  const showList = wide || chosen === null;

  return (
    <Layer>
      <ModalLayer
        label="Note history"
        onDismiss={() => !restoring && onClose()}
        layerClassName="animate-fade-in"
        dialogClassName="flex h-[min(36rem,calc(100dvh-2rem))] w-full max-w-3xl animate-fade-in-scale flex-col overflow-hidden rounded-2xl border border-white/10 bg-card-bg shadow-2xl"
      >
        <header className="flex shrink-0 items-center gap-3 border-b border-white/5 px-5 py-4">
          {!wide && chosen !== null && (
            <button
              type="button"
              aria-label="All versions"
              className="text-subtle hover:text-white"
              onClick={() => setPicked(null)}
            >
              <Icon name="arrow_back" />
            </button>
          )}
          <div className="min-w-0 flex-1">
            <h2 className="font-display text-xl font-bold text-white">Note history</h2>
            <p className="truncate text-xs text-white/40">Earlier versions of this note, kept by the service</p>
          </div>
          <button
            type="button"
            aria-label="Close history"
            disabled={restoring}
            className="text-subtle hover:text-white disabled:opacity-50"
            onClick={onClose}
          >
            <Icon name="close" />
          </button>
        </header>

        {versions.state === 'loading' && <p className="p-6 text-sm text-white/40">Loading the history…</p>}
        {versions.state === 'failed' && (
          <ErrorBox className="m-4" message={`Could not load the history: ${versions.reason}`} />
        )}
        {versions.state === 'read' && listed.length === 0 && <NoVersions />}
        {listed.length > 0 && (
          <div className="flex min-h-0 flex-1">
            {showList && (
              <nav
                aria-label="Kept versions"
                className="min-h-0 w-full shrink-0 overflow-y-auto sm:w-60 sm:border-r sm:border-white/5"
              >
                <NoteVersionList versions={listed} chosen={chosen} onChoose={choose} />
              </nav>
            )}
            {chosen !== null && (
              <section aria-label="Chosen version" className="flex min-h-0 min-w-0 flex-1 flex-col">
                <NoteVersionView
                  reading={texts[chosen] ?? { state: 'loading' }}
                  restoring={restoring}
                  failure={failure}
                  onRestore={() => void restore(chosen)}
                />
              </section>
            )}
          </div>
        )}
      </ModalLayer>
    </Layer>
  );
}

function NoVersions() {
  return (
    <EmptyNotice icon="history" title="No earlier versions yet" className="flex-1 justify-center p-8">
      A version is kept before a save that removes more than half of the text, when you write again after ten minutes,
      and before every restore.
    </EmptyNotice>
  );
}
