// "Import": the chosen file is checked against its kind and the size limit before anything is sent,
// then sent whole; the service's summary, or its refusal, is what the person sees afterwards.
import { useRef, useState } from 'react';
import { byteSize } from '../../ui/byteSize';
import { dataService, type ImportSummary } from './dataService';
import { MAX_IMPORT_BYTES, type ImportKind } from './importKinds';

export type ImportState =
  | { step: 'idle' }
  /** `fraction` of the file has gone out. */
  | { step: 'sending'; name: string; fraction: number }
  /** All of it is out; the service is reading it. */
  | { step: 'reading'; name: string }
  | { step: 'done'; name: string; summary: ImportSummary }
  | { step: 'failed'; message: string };

/** Why the file cannot be imported as this kind, or null when it can be sent. */
export function importProblem(file: File, kind: ImportKind): string | null {
  if (!file.name.toLowerCase().endsWith(kind.extension)) {
    return `"${file.name}" is not a ${kind.extension} file: a ${kind.label} import takes a ${kind.extension} file.`;
  }
  if (file.size === 0) return `"${file.name}" is empty.`;
  if (file.size > MAX_IMPORT_BYTES) {
    return `"${file.name}" is ${byteSize(file.size)}; an import takes at most ${byteSize(MAX_IMPORT_BYTES)}.`;
  }
  return null;
}

export function useImport() {
  const [state, setState] = useState<ImportState>({ step: 'idle' });
  const running = useRef(false);
  const busy = state.step === 'sending' || state.step === 'reading';

  async function start(file: File, kind: ImportKind) {
    if (running.current) return;
    const problem = importProblem(file, kind);
    if (problem) return setState({ step: 'failed', message: problem });
    running.current = true;
    const name = file.name;
    setState({ step: 'sending', name, fraction: 0 });
    try {
      const summary = await dataService.importFile(file, kind.contentType, (fraction) =>
        setState(fraction < 1 ? { step: 'sending', name, fraction } : { step: 'reading', name }),
      );
      setState({ step: 'done', name, summary });
    } catch (error) {
      console.error('Import failed:', error);
      setState({ step: 'failed', message: error instanceof Error ? error.message : String(error) });
    } finally {
      running.current = false;
    }
  }

  return { state, busy, start };
}
