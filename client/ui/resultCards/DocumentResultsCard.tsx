// Passages of the knowledge base the assistant drew on; shown, not pressable.
import { Icon } from '../Icon';
import { recordsOf, type DocumentResult } from './cardRecords';
import { EmptyCardBox } from './EmptyCardBox';

export function DocumentResultsCard({ data }: { data: unknown }) {
  const documents = recordsOf<DocumentResult>(data);
  if (documents.length === 0) return <EmptyCardBox text="No relevant documents found." />;
  return (
    <div className="mt-3 space-y-2">
      {documents.map((document, index) => (
        <article key={document.id ?? index} className="flex gap-3 rounded-lg border border-white/10 bg-card-row p-3">
          <Icon name="article" size={18} className="text-primary" />
          <div className="min-w-0 flex-1">
            {document.title && <p className="text-sm text-white">{document.title}</p>}
            <p className="text-xs whitespace-pre-wrap text-gray-300">{document.content}</p>
            {document.source && <p className="mt-1 text-[10px] text-gray-400">{`Source: ${document.source}`}</p>}
          </div>
        </article>
      ))}
    </div>
  );
}
