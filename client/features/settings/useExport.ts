// "Export all data": the zip is read with its size shown as it grows, then saved under the name the
// service gave it (or the same pattern, when another origin hides the header from the page).
import { useRef, useState } from 'react';
import { saveFile } from '../../core/savedFile';
import { dataService } from './dataService';

export type ExportState =
  | { step: 'idle' }
  | { step: 'receiving'; bytes: number }
  | { step: 'saving'; name: string; bytes: number }
  | { step: 'saved'; name: string; bytes: number }
  /** The person closed the desktop's save dialog: nothing was written. */
  | { step: 'kept'; name: string }
  | { step: 'failed'; message: string };

/** The service's own pattern, on the day on the person's calendar. */
export function fallbackExportName(now: Date): string {
  const pad = (value: number) => String(value).padStart(2, '0');
  return `wexly-export-${now.getFullYear()}-${pad(now.getMonth() + 1)}-${pad(now.getDate())}.zip`;
}

export function useExport() {
  const [state, setState] = useState<ExportState>({ step: 'idle' });
  const running = useRef(false);
  const busy = state.step === 'receiving' || state.step === 'saving';

  async function start() {
    if (running.current) return;
    running.current = true;
    setState({ step: 'receiving', bytes: 0 });
    try {
      const { blob, name } = await dataService.exportAll((bytes) => setState({ step: 'receiving', bytes }));
      const fileName = name ?? fallbackExportName(new Date());
      setState({ step: 'saving', name: fileName, bytes: blob.size });
      const saved = await saveFile(blob, fileName);
      setState(saved ? { step: 'saved', name: fileName, bytes: blob.size } : { step: 'kept', name: fileName });
    } catch (error) {
      console.error('Export failed:', error);
      setState({ step: 'failed', message: error instanceof Error ? error.message : String(error) });
    } finally {
      running.current = false;
    }
  }

  return { state, busy, start };
}
