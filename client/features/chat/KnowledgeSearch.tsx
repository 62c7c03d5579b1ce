// The header's "Search knowledge base..." field with the matching documents listed under it;
// choosing one opens it in the knowledge screen.
import { useState } from 'react';
import { useNavigate } from 'react-router';
import { Icon } from '../../ui/Icon';
import { useKnowledgeSearch } from './useKnowledgeSearch';

export function KnowledgeSearch() {
  const [words, setWords] = useState('');
  const [showing, setShowing] = useState(false);
  const { matches, search } = useKnowledgeSearch();
  const navigate = useNavigate();
  const listed = showing && matches !== null;

  return (
    <div
      className="relative hidden min-w-0 shrink sm:block"
      onFocus={() => setShowing(true)}
      onBlur={(event) => {
        if (!event.currentTarget.contains(event.relatedTarget)) setShowing(false);
      }}
      onKeyDown={(event) => event.key === 'Escape' && setShowing(false)}
    >
      <Icon
        name="search"
        size={18}
        className="pointer-events-none absolute top-1/2 left-3 -translate-y-1/2 text-white/40"
      />
      <input
        type="search"
        aria-label="Search knowledge base"
        placeholder="Search knowledge base..."
        value={words}
        onChange={(event) => {
          setWords(event.target.value);
          search(event.target.value);
        }}
        className="w-48 max-w-full rounded-lg border border-white/10 bg-white/5 py-1.5 pr-3 pl-9 text-sm text-ink placeholder-white/30 outline-none focus:border-primary/50 md:w-64"
      />
      {listed && (
        <ul
          aria-label="Matching documents"
          className="absolute top-full right-0 z-30 mt-2 max-h-72 w-72 overflow-y-auto rounded-lg border border-white/10 bg-card-bg p-1 shadow-xl"
        >
          {matches.length === 0 ? (
            <li className="px-3 py-2 text-sm text-muted">No documents match.</li>
          ) : (
            matches.map((match) => (
              <li key={match.id}>
                <button
                  type="button"
                  onClick={() => navigate(`/knowledge?doc=${encodeURIComponent(match.id)}`)}
                  className="flex w-full items-center gap-2 rounded-md px-3 py-2 text-left text-sm text-ink hover:bg-white/5 hover:text-primary"
                >
                  <Icon name="article" size={18} className="text-primary" />
                  <span className="truncate">{match.title}</span>
                </button>
              </li>
            ))
          )}
        </ul>
      )}
    </div>
  );
}
