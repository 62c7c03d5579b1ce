// A selection held for the assistant: its text and where it stands in the note. Its place follows
// the note's edits, so that whether it is still there is known without reading the whole note on
// every keystroke, and an answer put in its place lands where the user selected, not elsewhere.
import type { ChangeDesc, Text } from '@codemirror/state';

export type HeldText = { text: string; from: number; to: number };

/** The start of the occurrence of `text` within [lo, hi) of `doc` nearest to `near`; null when there is none. */
function nearest(doc: Text, text: string, lo: number, hi: number, near: number): number | null {
  const part = doc.sliceString(lo, hi);
  let best: number | null = null;
  for (let at = part.indexOf(text); at >= 0; at = part.indexOf(text, at + 1)) {
    if (best === null || Math.abs(lo + at - near) < Math.abs(best - near)) best = lo + at;
  }
  return best;
}

/**
 * Where `held` stands once `changes` made the note read `doc`; null when its text is gone from there.
 * An edit away from it only moves it. One that touches it may still have left the same text (marks
 * put around it, a whole text put in from outside that kept it), so the text is looked for within
 * what that edit wrote and the text's length either side: the work is the size of the edit, never
 * the note's.
 */
export function followHeld(held: HeldText, changes: ChangeDesc, doc: Text): HeldText | null {
  if (!changes.touchesRange(held.from, held.to)) {
    return { ...held, from: changes.mapPos(held.from), to: changes.mapPos(held.to) };
  }
  let lo = changes.mapPos(held.from, -1);
  let hi = changes.mapPos(held.to, 1);
  changes.iterChangedRanges((fromA, toA, fromB, toB) => {
    if (fromA > held.to || toA < held.from) return;
    lo = Math.min(lo, fromB);
    hi = Math.max(hi, toB);
  });
  const size = held.text.length;
  const at = nearest(doc, held.text, Math.max(0, lo - size), Math.min(doc.length, hi + size), lo);
  return at === null ? null : { text: held.text, from: at, to: at + size };
}

/**
 * The note with `answer` in place of the held selection when its text is still at its place, and
 * otherwise put in at the caret: the rest of the note is never lost.
 */
export function putAnswer(content: string, held: HeldText | null, caret: number, answer: string): string {
  const there = held !== null && content.startsWith(held.text, held.from);
  const from = there ? held.from : caret;
  const to = there ? held.to : caret;
  return content.slice(0, from) + answer + content.slice(to);
}
