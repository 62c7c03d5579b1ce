// The small panel of files on their way into the library: each one's progress, then "Added" or the
// reason the service gave; dismissing it clears the finished ones.
import { Icon } from '../../ui/Icon';
import { TransferBar } from '../../ui/TransferBar';
import type { Upload } from './useUploads';

type UploadListProps = { uploads: Upload[]; busy: boolean; onDismiss: () => void };

export function UploadList({ uploads, busy, onDismiss }: UploadListProps) {
  if (uploads.length === 0) return null;
  const added = uploads.filter((upload) => upload.state.step === 'added').length;
  const failed = uploads.filter((upload) => upload.state.step === 'failed').length;
  return (
    <section
      aria-label="Uploads"
      className="absolute right-4 bottom-4 z-30 flex max-h-[60%] w-80 max-w-[calc(100%-2rem)] animate-fade-in-scale flex-col rounded-xl border border-white/10 bg-card-bg shadow-2xl shadow-black/50"
    >
      <header className="flex items-center justify-between gap-3 border-b border-white/5 py-2 pr-2 pl-4">
        <p className="text-sm font-medium text-white" aria-live="polite">
          {busy
            ? `Uploading ${added + failed + 1} of ${uploads.length}`
            : `${added} added${failed ? `, ${failed} failed` : ''}`}
        </p>
        <button
          type="button"
          onClick={onDismiss}
          aria-label="Dismiss uploads"
          className="flex size-8 items-center justify-center rounded-lg text-white/50 transition hover:bg-white/5 hover:text-white"
        >
          <Icon name="close" size={18} />
        </button>
      </header>
      <ul className="flex min-h-0 flex-col gap-1 overflow-y-auto p-2">
        {uploads.map((upload) => (
          <UploadRow key={upload.id} upload={upload} />
        ))}
      </ul>
    </section>
  );
}

function UploadRow({ upload }: { upload: Upload }) {
  const { state } = upload;
  const glyph =
    state.step === 'added'
      ? { name: 'check_circle', tint: 'text-green-400' }
      : state.step === 'failed'
        ? { name: 'error', tint: 'text-red-400' }
        : { name: 'description', tint: 'text-primary' };
  return (
    <li aria-label={upload.name} className="flex gap-3 rounded-lg px-2 py-2">
      <Icon name={glyph.name} size={18} className={`mt-0.5 ${glyph.tint}`} />
      <div className="flex min-w-0 flex-1 flex-col gap-1">
        <p className="truncate text-sm text-white/90" title={upload.name}>
          {upload.name}
        </p>
        <UploadStatus state={state} name={upload.name} />
      </div>
    </li>
  );
}

function UploadStatus({ state, name }: { state: Upload['state']; name: string }) {
  switch (state.step) {
    case 'waiting':
      return <p className="text-xs text-white/40">Waiting</p>;
    case 'sending':
      return (
        <>
          <TransferBar label={`Uploading ${name}`} fraction={state.fraction} />
          <p className="text-xs text-white/40">{Math.round(state.fraction * 100)}%</p>
        </>
      );
    case 'reading':
      return (
        <>
          <TransferBar label={`Uploading ${name}`} />
          <p className="text-xs text-white/40">Reading…</p>
        </>
      );
    case 'added':
      return <p className="text-xs text-green-400">Added</p>;
    case 'failed':
      return <p className="text-xs break-words text-red-400">{state.reason}</p>;
  }
}
