// The box a result card shows when it has no records.
export function EmptyCardBox({ text, compact = false }: { text: string; compact?: boolean }) {
  return (
    <div
      className={`rounded-lg border border-white/10 bg-white/5 text-gray-400 ${compact ? 'mt-2 p-3 text-xs' : 'mt-3 p-4 text-sm'}`}
    >
      {text}
    </div>
  );
}
