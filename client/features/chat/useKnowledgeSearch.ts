// The header's search over the user's knowledge documents: each change of the words restarts the
// search after a short pause, and only the newest answer is shown.
import { useState } from 'react';
import { useRestartableRequest } from '../../ui/useRestartableRequest';
import type { KnowledgeMatch } from './chatRecords';
import { chatService } from './chatService';

const PAUSE_MS = 200;

const wait = (ms: number, signal: AbortSignal) =>
  new Promise<void>((resolve, reject) => {
    const timer = setTimeout(resolve, ms);
    signal.addEventListener('abort', () => {
      clearTimeout(timer);
      reject(signal.reason);
    });
  });

export function useKnowledgeSearch() {
  const [matches, setMatches] = useState<KnowledgeMatch[] | null>(null);
  const { run, abort } = useRestartableRequest();

  /** Called with the field's words at every change; empty words clear the list. */
  function search(words: string) {
    const wanted = words.trim();
    if (!wanted) {
      abort();
      setMatches(null);
      return;
    }
    void run(
      async (signal) => {
        await wait(PAUSE_MS, signal);
        const found = await chatService.searchDocuments(wanted);
        if (!signal.aborted) setMatches(Array.isArray(found) ? found : []);
      },
      (error) => {
        console.error('Failed to search knowledge base:', error);
        setMatches([]);
      },
    );
  }

  return { matches, search };
}
