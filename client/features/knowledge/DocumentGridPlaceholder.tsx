// Six document cards in grey, laid out as the grid lays out the real ones.
import { DocumentCardPlaceholder } from './DocumentCardPlaceholder';

export function DocumentGridPlaceholder() {
  return (
    <div className="grid grid-cols-1 gap-6 md:grid-cols-2 lg:grid-cols-3">
      {[0, 1, 2, 3, 4, 5].map((card) => (
        <DocumentCardPlaceholder key={card} />
      ))}
    </div>
  );
}
