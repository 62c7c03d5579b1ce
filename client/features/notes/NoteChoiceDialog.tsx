// Asks the user what becomes of the open note's text when only they can say. Nothing is saved or
// dropped until one of the choices is made, so the dialog has no other way out; the first choice is
// the one that loses nothing, and has the focus.
import { useId, type ReactNode } from 'react';
import { Layer } from '../../ui/Layer';
import { ModalLayer } from '../../ui/ModalLayer';
import { goldGradientButton, outlineButton } from '../../ui/buttonStyles';

export type Choice = { label: string; tells: string; onChoose: () => void };

type Props = {
  heading: string;
  lead: string;
  choices: Choice[];
  /** A line under the choices: how a choice under way is going. */
  footer?: ReactNode;
};

const ignoreDismiss = () => undefined;

export function NoteChoiceDialog({ heading, lead, choices, footer }: Props) {
  const id = useId();
  return (
    <Layer>
      <ModalLayer
        label={heading}
        onDismiss={ignoreDismiss}
        dismissOnBackdrop={false}
        layerClassName="animate-fade-in"
        dialogClassName="max-h-[90vh] w-full max-w-lg animate-fade-in-scale overflow-y-auto rounded-2xl border border-white/10 bg-card-bg p-6 shadow-2xl"
      >
        <h2 className="font-display text-xl font-bold text-white">{heading}</h2>
        <p className="mt-2 mb-5 text-sm text-white/60">{lead}</p>
        {/* One column of buttons as wide as the longest label, the words beside them lined up. */}
        <ul className="grid gap-4 sm:grid-cols-[max-content_1fr]">
          {choices.map(({ label, tells, onChoose }, index) => (
            <li key={label} className="flex flex-col gap-2 sm:col-span-2 sm:grid sm:grid-cols-subgrid sm:items-start">
              <button
                type="button"
                autoFocus={index === 0}
                aria-describedby={`${id}-${index}`}
                className={`w-full px-4 py-2 text-sm whitespace-nowrap sm:min-w-32 ${index === 0 ? `font-bold ${goldGradientButton}` : outlineButton}`}
                onClick={onChoose}
              >
                {label}
              </button>
              <p id={`${id}-${index}`} className="text-sm text-white/60 sm:pt-2">
                {tells}
              </p>
            </li>
          ))}
        </ul>
        {footer}
      </ModalLayer>
    </Layer>
  );
}
