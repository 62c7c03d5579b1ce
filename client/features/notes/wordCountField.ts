// The body's word count, kept by the editor state itself: each edit recounts only the lines it
// touched, so a megabyte note is counted once when it opens and never again while typing.
import { StateField, type Text, type Transaction } from '@codemirror/state';
import { wordCountOfLines } from './editorText';

/** Lines [first, last] touched on one side of an edit, with neighbours that touch the same lines merged. */
function touchedLines(doc: Text, ranges: [number, number][]): [number, number][] {
  const lines: [number, number][] = [];
  for (const [from, to] of ranges) {
    const first = doc.lineAt(from).number;
    const last = doc.lineAt(to).number;
    const previous = lines.at(-1);
    if (previous && first <= previous[1]) previous[1] = Math.max(previous[1], last);
    else lines.push([first, last]);
  }
  return lines;
}

/** Words never span a line feed, so lines count apart; the lines an edit left alone count the same. */
function wordsIn(doc: Text, lines: [number, number][]): number {
  return lines.reduce((sum, [first, last]) => sum + wordCountOfLines(doc.iterLines(first, last + 1)), 0);
}

function recount(count: number, tr: Transaction): number {
  if (!tr.docChanged) return count;
  const before: [number, number][] = [];
  const after: [number, number][] = [];
  tr.changes.iterChangedRanges((fromA, toA, fromB, toB) => {
    before.push([fromA, toA]);
    after.push([fromB, toB]);
  });
  return (
    count -
    wordsIn(tr.startState.doc, touchedLines(tr.startState.doc, before)) +
    wordsIn(tr.newDoc, touchedLines(tr.newDoc, after))
  );
}

export const wordCountField = StateField.define<number>({
  create: (state) => wordCountOfLines(state.doc.iterLines()),
  update: recount,
});
