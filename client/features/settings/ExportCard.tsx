// "Export all data": the button, the size received while the zip streams in, and where it ended.
import { ErrorBox } from '../../ui/ErrorBox';
import { byteSize } from '../../ui/byteSize';
import { goldGradientButton } from '../../ui/buttonStyles';
import { Icon } from '../../ui/Icon';
import { TransferBar } from '../../ui/TransferBar';
import { SettingsCard } from './SettingsCard';
import type { ExportState } from './useExport';

type ExportCardProps = { state: ExportState; busy: boolean; onExport: () => void };

export function ExportCard({ state, busy, onExport }: ExportCardProps) {
  return (
    <SettingsCard className="flex flex-col gap-4">
      <div className="flex flex-col gap-4 sm:flex-row sm:items-center sm:justify-between">
        <div>
          <p className="font-medium text-white">Export all data</p>
          <p className="text-sm text-white/40">
            Notes, tasks, documents, conversations and settings in one zip file. Secrets are never included.
          </p>
        </div>
        <button
          type="button"
          onClick={onExport}
          disabled={busy}
          className={`${goldGradientButton} flex shrink-0 items-center justify-center gap-2 px-4 py-2 text-sm font-medium`}
        >
          <Icon name="download" size={18} />
          Export all data
        </button>
      </div>
      <ExportStatus state={state} />
    </SettingsCard>
  );
}

function ExportStatus({ state }: { state: ExportState }) {
  switch (state.step) {
    case 'idle':
      return null;
    case 'receiving':
      return <TransferBar label="Export" caption={`Exporting… ${byteSize(state.bytes)}`} />;
    case 'saving':
      return <p className="text-sm text-white/70">Saving {state.name}…</p>;
    case 'saved':
      return (
        <p role="status" className="flex items-center gap-2 text-sm text-green-400">
          <Icon name="check_circle" size={18} />
          Saved {state.name} ({byteSize(state.bytes)})
        </p>
      );
    case 'kept':
      return (
        <p role="status" className="text-sm text-white/50">
          {state.name} was not saved.
        </p>
      );
    case 'failed':
      return <ErrorBox message={`Export failed: ${state.message}`} />;
  }
}
