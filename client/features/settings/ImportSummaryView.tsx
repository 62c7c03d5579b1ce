// What an import did: how many records of each kind came in, and each file or line left out with why.
import { Icon } from '../../ui/Icon';
import { IMPORTED_RECORDS, type ImportedKind, type ImportSummary } from './dataService';

const recordLabels: Record<ImportedKind, string> = {
  notes: 'Notes',
  collections: 'Collections',
  tasks: 'Tasks',
  documents: 'Documents',
  conversations: 'Conversations',
};

export function ImportSummaryView({ name, summary }: { name: string; summary: ImportSummary }) {
  const { imported, skipped } = summary;
  return (
    <section aria-label="Import summary" className="flex flex-col gap-4">
      <p role="status" className="flex items-center gap-2 text-sm text-green-400">
        <Icon name="check_circle" size={18} />
        Imported {name}
      </p>
      <dl className="grid grid-cols-[repeat(auto-fill,minmax(6.75rem,1fr))] gap-2">
        {IMPORTED_RECORDS.map((kind) => (
          <div
            key={kind}
            role="group"
            aria-label={recordLabels[kind]}
            className="rounded-lg border border-white/5 bg-white/5 px-2.5 py-2"
          >
            <dt className="text-xs text-white/40">{recordLabels[kind]}</dt>
            <dd className={`font-mono text-lg ${imported[kind] > 0 ? 'text-primary' : 'text-white/30'}`}>
              {imported[kind]}
            </dd>
          </div>
        ))}
      </dl>
      {skipped.length > 0 && (
        <div>
          <p className="mb-2 text-sm font-medium text-white/80">Skipped ({skipped.length})</p>
          <ul aria-label="Skipped" className="flex max-h-60 flex-col gap-1 overflow-y-auto pr-1">
            {skipped.map((entry, index) => (
              <li key={index} className="rounded-lg bg-white/[0.03] px-3 py-2 text-sm">
                <span className="font-mono break-all text-white/80">{entry.name}</span>
                <span className="block text-white/40">{entry.reason}</span>
              </li>
            ))}
          </ul>
        </div>
      )}
    </section>
  );
}
