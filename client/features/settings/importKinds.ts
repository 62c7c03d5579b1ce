// The kinds of file an import takes: each sets the file chooser's filter, the type the file is sent
// as, and the line that says what becomes of it.

export type ImportKindId = 'wexly' | 'markdown' | 'tasks';

export interface ImportKind {
  id: ImportKindId;
  label: string;
  /** The file's ending, which the chooser filters on and a chosen file must have. */
  extension: '.zip' | '.csv';
  contentType: string;
  line: string;
}

export const importKinds: ImportKind[] = [
  {
    id: 'wexly',
    label: 'Wexly export',
    extension: '.zip',
    contentType: 'application/zip',
    line: 'A zip made by "Export all data": notes, collections, tasks, documents and conversations come back as they were.',
  },
  {
    id: 'markdown',
    label: 'Markdown folder',
    extension: '.zip',
    contentType: 'application/zip',
    line: 'A zipped folder of .md files from another notes app: each file becomes a note, each folder a collection.',
  },
  {
    id: 'tasks',
    label: 'Tasks (CSV)',
    extension: '.csv',
    contentType: 'text/csv',
    line: 'A CSV with a header row: title, description, status, priority, deadline or due, column.',
  },
];

/** The service takes nothing larger, so a bigger file is refused before a byte is sent. */
export const MAX_IMPORT_BYTES = 100 * 1024 * 1024;
