// "Import": the kind of file, its one-line explanation, the file chooser, then the progress and the
// summary or the reason it was refused.
import { useId, useRef, useState } from 'react';
import { ErrorBox } from '../../ui/ErrorBox';
import { outlineButton } from '../../ui/buttonStyles';
import { Icon } from '../../ui/Icon';
import { TransferBar } from '../../ui/TransferBar';
import { importKinds, type ImportKind, type ImportKindId } from './importKinds';
import { ImportSummaryView } from './ImportSummaryView';
import { SettingsCard } from './SettingsCard';
import type { ImportState } from './useImport';

type ImportCardProps = { state: ImportState; busy: boolean; onImport: (file: File, kind: ImportKind) => void };

export function ImportCard({ state, busy, onImport }: ImportCardProps) {
  const [kindId, setKindId] = useState<ImportKindId>('wexly');
  const kind = importKinds.find((entry) => entry.id === kindId) ?? importKinds[0];
  const input = useRef<HTMLInputElement>(null);
  const lineId = useId();

  return (
    <SettingsCard className="flex flex-col gap-4">
      <div>
        <p className="font-medium text-white">Import</p>
        <p className="text-sm text-white/40">Bring in notes and tasks you keep elsewhere.</p>
      </div>
      <fieldset disabled={busy} aria-describedby={lineId} className="flex flex-col gap-3">
        <legend className="sr-only">What are you importing?</legend>
        <div className="flex flex-col gap-2">
          {importKinds.map((entry) => (
            <label
              key={entry.id}
              className={`flex cursor-pointer items-center gap-2 rounded-lg border px-3 py-2 text-sm transition has-focus-visible:ring-2 has-focus-visible:ring-primary/50 ${
                entry.id === kindId
                  ? 'border-primary/30 bg-primary/10 text-primary'
                  : 'border-white/10 text-white/70 hover:bg-white/5'
              }`}
            >
              <input
                type="radio"
                name="import-kind"
                value={entry.id}
                checked={entry.id === kindId}
                onChange={() => setKindId(entry.id)}
                className="sr-only"
              />
              <Icon name={entry.extension === '.csv' ? 'table_view' : 'folder_zip'} size={18} />
              <span className="flex-1">{entry.label}</span>
              <span className="font-mono text-xs opacity-60">{entry.extension}</span>
            </label>
          ))}
        </div>
        <p id={lineId} className="text-sm text-white/50">
          {kind.line}
        </p>
        <div>
          <button
            type="button"
            onClick={() => input.current?.click()}
            className={`${outlineButton} flex items-center gap-2 px-4 py-2 text-sm text-white/80 hover:bg-white/5`}
          >
            <Icon name="upload_file" size={18} />
            Choose {kind.extension} file…
          </button>
          <input
            ref={input}
            type="file"
            accept={kind.extension}
            aria-label={`${kind.label} file`}
            className="hidden"
            onChange={(event) => {
              const file = event.target.files?.[0];
              // Cleared, so that choosing the same file again (after fixing it) is a change too.
              event.target.value = '';
              if (file) onImport(file, kind);
            }}
          />
        </div>
      </fieldset>
      <ImportStatus state={state} />
    </SettingsCard>
  );
}

function ImportStatus({ state }: { state: ImportState }) {
  switch (state.step) {
    case 'idle':
      return null;
    case 'sending':
      return (
        <TransferBar
          label="Import"
          fraction={state.fraction}
          caption={`Uploading ${state.name}… ${Math.round(state.fraction * 100)}%`}
        />
      );
    case 'reading':
      return <TransferBar label="Import" caption={`Importing ${state.name}…`} />;
    case 'done':
      return <ImportSummaryView name={state.name} summary={state.summary} />;
    case 'failed':
      return <ErrorBox message={`Import failed: ${state.message}`} />;
  }
}
