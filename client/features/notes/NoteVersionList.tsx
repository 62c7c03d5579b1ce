// The kept versions of a note, newest first: when each was kept, its title then and its length.
import type { NoteVersionEntry } from './noteRecords';
import { characters, keptWhen } from './versionLabels';

type Props = { versions: NoteVersionEntry[]; chosen: string | null; onChoose: (id: string) => void };

export function NoteVersionList({ versions, chosen, onChoose }: Props) {
  return (
    <ul aria-label="Versions" className="flex flex-col gap-1 p-2">
      {versions.map((version) => (
        <li key={version.id}>
          <button
            type="button"
            aria-current={version.id === chosen ? 'true' : undefined}
            onClick={() => onChoose(version.id)}
            className={`flex w-full flex-col items-start gap-0.5 rounded-lg border px-3 py-2 text-left transition ${
              version.id === chosen ? 'border-primary/20 bg-primary/10' : 'border-transparent hover:bg-white/5'
            }`}
          >
            <span className={`text-sm ${version.id === chosen ? 'text-primary' : 'text-white'}`}>
              {keptWhen(version.created_at)}
            </span>
            <span className="w-full truncate text-xs text-white/60">{version.title || 'Untitled'}</span>
            <span className="font-mono text-[10px] text-mist uppercase">{characters(version.content_length)}</span>
          </button>
        </li>
      ))}
    </ul>
  );
}
