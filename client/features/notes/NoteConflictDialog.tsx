// Asks what to keep when the open note was saved on another device while this one had unsaved edits.
// Nothing is saved or dropped until one of the three is chosen, so the dialog has no other way out.
import { Layer } from '../../ui/Layer';
import { ModalLayer } from '../../ui/ModalLayer';
import { goldGradientButton, outlineButton } from '../../ui/buttonStyles';
import type { ConflictChoice } from './noteDocument';

const HEADING = 'This note was changed on another device';

const CHOICES: { choice: ConflictChoice; label: string; tells: string; look: string }[] = [
  {
    choice: 'both',
    label: 'Keep both',
    tells:
      'Both sets of changes are joined. Where the same lines were changed on both devices, both versions stay, one after the other, marked "this device" and "other device".',
    look: `font-bold ${goldGradientButton}`,
  },
  {
    choice: 'mine',
    label: 'Keep mine',
    tells: 'The text on this device is saved in place of the other version.',
    look: outlineButton,
  },
  {
    choice: 'theirs',
    label: 'Take theirs',
    tells: 'The text here is replaced by the version from the other device.',
    look: outlineButton,
  },
];

const ignoreDismiss = () => undefined;

export function NoteConflictDialog({ onChoose }: { onChoose: (choice: ConflictChoice) => void }) {
  return (
    <Layer>
      <ModalLayer
        label={HEADING}
        onDismiss={ignoreDismiss}
        dismissOnBackdrop={false}
        layerClassName="animate-fade-in"
        dialogClassName="max-h-[90vh] w-full max-w-lg animate-fade-in-scale overflow-y-auto rounded-2xl border border-white/10 bg-card-bg p-6 shadow-2xl"
      >
        <h2 className="font-display text-xl font-bold text-white">{HEADING}</h2>
        <p className="mt-2 mb-5 text-sm text-white/60">
          You have changes here that are not saved yet. Choose what to keep; nothing is saved until you do.
        </p>
        <ul className="space-y-4">
          {CHOICES.map(({ choice, label, tells, look }) => (
            <li key={choice} className="flex flex-col gap-2 sm:flex-row sm:items-start sm:gap-4">
              <button
                type="button"
                autoFocus={choice === 'both'}
                aria-describedby={`conflict-${choice}`}
                className={`w-full shrink-0 px-4 py-2 text-sm sm:w-32 ${look}`}
                onClick={() => onChoose(choice)}
              >
                {label}
              </button>
              <p id={`conflict-${choice}`} className="text-sm text-white/60 sm:pt-2">
                {tells}
              </p>
            </li>
          ))}
        </ul>
      </ModalLayer>
    </Layer>
  );
}
