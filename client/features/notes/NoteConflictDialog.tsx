// Asks what to keep when the open note was saved on another device while this one had unsaved edits.
import { NoteChoiceDialog } from './NoteChoiceDialog';
import type { ConflictChoice } from './noteDocument';

const CHOICES: { choice: ConflictChoice; label: string; tells: string }[] = [
  {
    choice: 'both',
    label: 'Keep both',
    tells:
      'Both sets of changes are joined. Where the same lines were changed on both devices, both versions stay, one after the other, marked "this device" and "other device".',
  },
  {
    choice: 'mine',
    label: 'Keep mine',
    tells: 'The text on this device is saved in place of the other version.',
  },
  {
    choice: 'theirs',
    label: 'Take theirs',
    tells: 'The text here is replaced by the version from the other device.',
  },
];

export function NoteConflictDialog({ onChoose }: { onChoose: (choice: ConflictChoice) => void }) {
  return (
    <NoteChoiceDialog
      heading="This note was changed on another device"
      lead="You have changes here that are not saved yet. Choose what to keep; nothing is saved until you do."
      choices={CHOICES.map(({ choice, label, tells }) => ({ label, tells, onChoose: () => onChoose(choice) }))}
    />
  );
}
