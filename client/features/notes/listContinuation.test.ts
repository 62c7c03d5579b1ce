import { EditorState } from '@codemirror/state';
import { describe, expect, it } from 'vitest';
import { continueListOnEnter } from './listContinuation';

/** Presses Enter with the caret at "|"; answers the text and the caret as "|" again, or null when Enter was left alone. */
function enter(text: string): string | null {
  const at = text.indexOf('|');
  let state = EditorState.create({ doc: text.replace('|', ''), selection: { anchor: at } });
  const handled = continueListOnEnter({ state, dispatch: (tr) => (state = tr.state) });
  if (!handled) return null;
  const caret = state.selection.main.head;
  const doc = state.doc.toString();
  return `${doc.slice(0, caret)}|${doc.slice(caret)}`;
}

describe('Enter in a Markdown list', () => {
  it.each([
    ['a bullet item', '- milk|', '- milk\n- |'],
    ['another bullet', '* eggs|', '* eggs\n* |'],
    ['an indented item keeps its indent', '  + butter|', '  + butter\n  + |'],
    ['a numbered item counts on', '9. ninth|', '9. ninth\n10. |'],
    ['a closing parenthesis stays', '1) first|', '1) first\n2) |'],
    ['a task item starts an open box', '- [x] done|', '- [x] done\n- [ ] |'],
    ['in the middle of the text, the rest moves down', '- to|day', '- to\n- |day'],
    ['a quote goes on', '> quoted|', '> quoted\n> |'],
    ['an item with only its markup ends the list', 'text\n- |', 'text\n|'],
    ['an empty numbered item too', '1. one\n2. |', '1. one\n|'],
  ])('%s', (_case, before, after) => {
    expect(enter(before)).toBe(after);
  });

  it.each([
    ['plain text', 'just words|'],
    ['a heading', '# Title|'],
    ['a caret inside the markup', '-| milk'],
    ['a dash without a space', '-dash|'],
  ])('leaves Enter alone in %s', (_case, before) => {
    expect(enter(before)).toBeNull();
  });
});
