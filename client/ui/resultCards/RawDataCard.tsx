// Any card the client does not know: its data as indented JSON text.
export function RawDataCard({ data }: { data: unknown }) {
  return (
    <pre className="mt-3 overflow-x-auto rounded-lg border border-white/10 bg-card-row p-3 text-xs text-gray-400">
      {JSON.stringify(data, null, 2)}
    </pre>
  );
}
