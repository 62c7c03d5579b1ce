// The note's body field. The browser keeps its text: the editor reads it on each input and writes
// it only when the body changes from elsewhere, so typing in a long note never redraws the field.
import { memo, type RefObject } from 'react';

type Props = {
  look: string;
  /** The text the field opens with; later changes reach the field through `fieldRef`. */
  initial: string;
  fieldRef: RefObject<HTMLTextAreaElement | null>;
  onInput: (value: string) => void;
  onBlur: () => void;
};

function Field({ look, initial, fieldRef, onInput, onBlur }: Props) {
  return (
    <textarea
      ref={fieldRef}
      aria-label="Note content"
      defaultValue={initial}
      placeholder="Start writing... (Markdown supported)"
      onChange={(e) => onInput(e.target.value)}
      onBlur={onBlur}
      className={`w-full resize-none bg-transparent text-gray-300 outline-none ${look}`}
    />
  );
}

/** Drawn again only for a new look or new handlers, never for new text. */
export const ContentField = memo(
  Field,
  (before, after) =>
    before.look === after.look &&
    before.fieldRef === after.fieldRef &&
    before.onInput === after.onInput &&
    before.onBlur === after.onBlur,
);
