// Asks what becomes of the text here when the open note was deleted on another device before the
// service had it. Making the new note takes a moment: a second press waits for the first, and a
// failure is said under the choices, which stay for another try.
import { useState } from 'react';
import { NoteChoiceDialog } from './NoteChoiceDialog';

type Props = {
  /** Resolves false when the new note could not be made. */
  onKeep: () => Promise<boolean>;
  onDiscard: () => void;
};

type Keeping = 'idle' | 'busy' | 'failed';

const SAID: Record<Keeping, { text: string; look: string } | null> = {
  idle: null,
  busy: { text: 'Saving it as a new note…', look: 'text-white/60' },
  failed: { text: 'The new note could not be made. Check the connection and try again.', look: 'text-red-400' },
};

export function NoteDeletedDialog({ onKeep, onDiscard }: Props) {
  const [keeping, setKeeping] = useState<Keeping>('idle');
  const said = SAID[keeping];
  return (
    <NoteChoiceDialog
      heading="This note was deleted on another device"
      lead="You have changes here that were not saved before it was deleted. Choose what becomes of them; nothing is dropped until you do."
      choices={[
        {
          label: 'Keep as a new note',
          tells: 'The title and text here are saved as a new note, and you go on writing in it.',
          onChoose: () => {
            if (keeping === 'busy') return;
            setKeeping('busy');
            void onKeep().then((kept) => setKeeping(kept ? 'idle' : 'failed'));
          },
        },
        {
          label: 'Discard',
          tells: 'The text here goes with the deleted note, and you go back to the library.',
          onChoose: () => keeping !== 'busy' && onDiscard(),
        },
      ]}
      footer={
        <p role={keeping === 'failed' ? 'alert' : 'status'} className={`mt-4 text-sm empty:mt-0 ${said?.look ?? ''}`}>
          {said?.text}
        </p>
      }
    />
  );
}
