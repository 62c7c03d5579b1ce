// Enter inside a Markdown list item or quote starts the next one, read from the line's own text.
// A parse of the whole document would do the same, but on a long note it keeps working in the
// background between keystrokes, and typing feels it.
import { EditorSelection, type StateCommand } from '@codemirror/state';

// indent, bullet or number with its closer, the space after it, an optional task box, the item's text
const LIST_ITEM = /^(\s*)(?:([-*+])|(\d{1,9})([.)]))(\s+)(\[[ xX]\]\s+)?(.*)$/;
const QUOTE = /^(\s*(?:>\s?)+)(.*)$/;

/** The markup that starts the line after `line`, or null when the line is no list item or quote. */
function nextMarkup(line: string): { markup: string; empty: boolean; length: number } | null {
  const item = LIST_ITEM.exec(line);
  if (item) {
    const [, indent, bullet, number, closer, space, box, text] = item;
    const marker = bullet ?? `${Number(number) + 1}${closer}`;
    return {
      markup: `${indent}${marker}${space}${box ? '[ ] ' : ''}`,
      empty: text.trim() === '',
      length: line.length - text.length,
    };
  }
  const quote = QUOTE.exec(line);
  if (quote) return { markup: quote[1], empty: quote[2].trim() === '', length: quote[1].length };
  return null;
}

/**
 * On an item with text, a new item below; on an item that holds only its markup, the markup goes and
 * the list ends there. Elsewhere, and with a selection, it leaves Enter to the other keys.
 */
export const continueListOnEnter: StateCommand = ({ state, dispatch }) => {
  const { main } = state.selection;
  if (state.selection.ranges.length > 1 || !main.empty) return false;
  const line = state.doc.lineAt(main.head);
  const found = nextMarkup(line.text);
  if (!found || main.head < line.from + found.length) return false;
  if (found.empty) {
    dispatch(state.update({ changes: { from: line.from, to: line.to }, scrollIntoView: true, userEvent: 'input' }));
    return true;
  }
  const insert = state.lineBreak + found.markup;
  dispatch(
    state.update({
      changes: { from: main.head, insert },
      selection: EditorSelection.cursor(main.head + insert.length),
      scrollIntoView: true,
      userEvent: 'input',
    }),
  );
  return true;
};
