// Files on their way into the library: each is sent as a request of its own, one after another so a
// large batch does not crowd the service, and each ends with its new document or the reason it failed.
import { useCallback, useRef, useState } from 'react';
import { byteSize } from '../../ui/byteSize';
import { MAX_UPLOAD_BYTES } from './knowledgeRecords';
import { knowledgeService } from './knowledgeService';

export type UploadState =
  | { step: 'waiting' }
  | { step: 'sending'; fraction: number }
  /** Sent whole; the service is reading the text out of it. */
  | { step: 'reading' }
  | { step: 'added' }
  | { step: 'failed'; reason: string };

export interface Upload {
  id: number;
  name: string;
  state: UploadState;
}

const finished = (upload: Upload) => upload.state.step === 'added' || upload.state.step === 'failed';

/** Why the file is not sent at all, or null when it may go. */
export function uploadProblem(file: File): string | null {
  if (file.size > MAX_UPLOAD_BYTES) return `${byteSize(file.size)} is over the ${byteSize(MAX_UPLOAD_BYTES)} limit`;
  return null;
}

/** `onAdded` runs after every document the service made, so the library can show it. */
export function useUploads(onAdded: () => void) {
  const [uploads, setUploads] = useState<Upload[]>([]);
  const queue = useRef<{ id: number; file: File }[]>([]);
  const sending = useRef(false);
  const lastId = useRef(0);

  const update = useCallback((id: number, state: UploadState) => {
    setUploads((list) => list.map((upload) => (upload.id === id ? { ...upload, state } : upload)));
  }, []);

  const sendQueued = useCallback(async () => {
    if (sending.current) return;
    sending.current = true;
    for (let next = queue.current.shift(); next; next = queue.current.shift()) {
      const { id, file } = next;
      update(id, { step: 'sending', fraction: 0 });
      try {
        await knowledgeService.uploadDocument(file, (fraction) =>
          update(id, fraction < 1 ? { step: 'sending', fraction } : { step: 'reading' }),
        );
        update(id, { step: 'added' });
        onAdded();
      } catch (error) {
        console.error(`Failed to upload ${file.name}:`, error);
        update(id, { step: 'failed', reason: error instanceof Error ? error.message : String(error) });
      }
    }
    sending.current = false;
  }, [onAdded, update]);

  const add = useCallback(
    (files: File[]) => {
      if (files.length === 0) return;
      const added = files.map((file) => {
        const id = ++lastId.current;
        const problem = uploadProblem(file);
        if (!problem) queue.current.push({ id, file });
        const state: UploadState = problem ? { step: 'failed', reason: problem } : { step: 'waiting' };
        return { id, name: file.name, state };
      });
      setUploads((list) => [...list, ...added]);
      void sendQueued();
    },
    [sendQueued],
  );

  /** Clears what has finished; files still on their way stay listed. */
  const dismiss = useCallback(() => setUploads((list) => list.filter((upload) => !finished(upload))), []);

  return { uploads, add, dismiss, busy: uploads.some((upload) => !finished(upload)) };
}
