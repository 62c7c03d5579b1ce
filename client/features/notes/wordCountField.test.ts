import { EditorState, type ChangeSpec } from '@codemirror/state';
import { describe, expect, it } from 'vitest';
import { wordCount } from './editorText';
import { wordCountField } from './wordCountField';

describe('the word count kept through edits', () => {
  it.each<[string, string, ChangeSpec]>([
    ['a word typed', 'one two', { from: 7, insert: ' three' }],
    ['a word split by a blank', 'onetwo\nthree', { from: 3, insert: ' ' }],
    ['a word split by a line feed', 'onetwo three', { from: 3, insert: '\n' }],
    ['two lines joined into one word', 'one\ntwo three', { from: 3, to: 4 }],
    [
      'two words split on one line',
      'ab cd',
      [
        { from: 1, insert: ' ' },
        { from: 4, insert: ' ' },
      ],
    ],
    [
      'both ends of one selection marked',
      'say hello now',
      [
        { from: 4, insert: '**' },
        { from: 9, insert: '**' },
      ],
    ],
    [
      'edits on lines apart',
      'a b\nc\nd e f\ng',
      [
        { from: 0, insert: 'x ' },
        { from: 6, to: 11, insert: 'y' },
      ],
    ],
    ['lines deleted across', 'a\nb c\nd\ne', { from: 1, to: 7 }],
    ['the whole text replaced', 'a b c', { from: 0, to: 5, insert: '  \n ' }],
  ])('%s', (_name, doc, changes) => {
    const state = EditorState.create({ doc, extensions: wordCountField });
    const after = state.update({ changes }).state;
    expect(state.field(wordCountField)).toBe(wordCount(doc));
    expect(after.field(wordCountField)).toBe(wordCount(after.doc.toString()));
  });
});
