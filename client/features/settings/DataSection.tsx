// "Data": everything out in one zip, and notes and tasks in from other tools.
import { ExportCard } from './ExportCard';
import { ImportCard } from './ImportCard';
import { SettingsSection } from './SettingsCard';
import { useExport } from './useExport';
import { useImport } from './useImport';

export function DataSection() {
  const exporting = useExport();
  const importing = useImport();
  return (
    <SettingsSection title="Data" subtitle="Take your data with you, or bring it in from other tools">
      <ExportCard state={exporting.state} busy={exporting.busy} onExport={() => void exporting.start()} />
      <ImportCard
        state={importing.state}
        busy={importing.busy}
        onImport={(file, kind) => void importing.start(file, kind)}
      />
    </SettingsSection>
  );
}
