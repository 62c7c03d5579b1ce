// Columns or collections the assistant named, as chips.
import { recordsOf, type NamedRecord } from './cardRecords';

export function NameChipsCard({ data }: { data: unknown }) {
  if (!Array.isArray(data)) return null;
  return (
    <div className="mt-3 flex flex-wrap gap-2">
      {recordsOf<NamedRecord>(data).map((record, index) => (
        <span key={index} className="rounded-full border border-white/10 bg-card-row px-3 py-1 text-xs text-gray-300">
          {record.name || record.title || 'Untitled'}
        </span>
      ))}
    </div>
  );
}
