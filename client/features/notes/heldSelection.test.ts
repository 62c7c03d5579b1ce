import { ChangeSet, Text, type ChangeSpec } from '@codemirror/state';
import { describe, expect, it } from 'vitest';
import { followHeld, putAnswer, type HeldText } from './heldSelection';
import { minimalChange } from './editorText';

/** Where `held` in `before` stands after `spec`, with the note the edit leaves. */
function follow(before: string, held: HeldText, spec: ChangeSpec) {
  const changes = ChangeSet.of(spec, before.length);
  const doc = changes.apply(Text.of(before.split('\n')));
  return followHeld(held, changes, doc);
}

const NOTE = 'apples and pears, then pears again';
const PEARS: HeldText = { text: 'pears', from: 11, to: 16 };

describe('followHeld', () => {
  it('moves with an edit before it and stays with one after it', () => {
    expect(follow(NOTE, PEARS, { from: 0, insert: 'red ' })).toEqual({ text: 'pears', from: 15, to: 20 });
    expect(follow(NOTE, PEARS, { from: 30, to: 34, insert: '' })).toEqual(PEARS);
  });

  it('keeps the text when marks are put around it', () => {
    const marked = [
      { from: 11, insert: '**' },
      { from: 16, insert: '**' },
    ];
    expect(follow(NOTE, PEARS, marked)).toEqual({ text: 'pears', from: 13, to: 18 });
  });

  it('keeps the text when a whole new note put in from outside left it unchanged', () => {
    const after = 'green apples and pears, then plums';
    expect(follow(NOTE, PEARS, minimalChange(NOTE, after))).toEqual({ text: 'pears', from: 17, to: 22 });
  });

  it('lets the text go once it was typed over, though the same words come later in the note', () => {
    expect(follow(NOTE, PEARS, { from: 11, to: 16, insert: 'plums' })).toBeNull();
  });

  it('lets the text go when all of it was selected and a new note typed', () => {
    const held = { text: 'Start writing...', from: 0, to: 16 };
    expect(follow('Start writing...', held, { from: 0, to: 16, insert: 'Groceries' })).toBeNull();
  });
});

describe('putAnswer', () => {
  it('puts the answer in place of the held text, not of an earlier copy of it', () => {
    expect(putAnswer('cat and cat', { text: 'cat', from: 8, to: 11 }, 0, '$& dog')).toBe('cat and $& dog');
  });

  it('puts the answer at the caret when the held text is no longer at its place', () => {
    expect(putAnswer('apples and plums', PEARS, 16, ' Pears.')).toBe('apples and plums Pears.');
  });

  it('puts the answer at the caret when nothing is held', () => {
    expect(putAnswer('apples', null, 0, 'Pears. ')).toBe('Pears. apples');
  });
});
