import { EditorState } from '@codemirror/state';
import { describe, expect, it } from 'vitest';
import { minimalChange, readTime, toolbarPosition, wordCount, wordCountOfLines, wrapChange } from './editorText';

describe('word count and read time', () => {
  it.each([
    ['', 0, 0],
    ['   \n\t ', 0, 0],
    ['  one   two\n three  ', 3, 1],
    ['word '.repeat(200), 200, 1],
    ['word '.repeat(201), 201, 2],
    ['a\u00a0b\u2003c\u3000d\ufeffe\u200bf\u2028g', 6, 1],
    ['\u0085x\u180e', 1, 1],
  ])('%j counts %i words, %i minutes', (content, words, minutes) => {
    expect(wordCount(content)).toBe(words);
    expect(wordCountOfLines(content.split('\n'))).toBe(words);
    expect(readTime(wordCount(content))).toBe(minutes);
  });
});

describe('wrapping a selection', () => {
  it.each([
    ['bold', 'say hello now', 4, 9, 'say **hello** now', 4, 13],
    ['italic', 'say hello now', 4, 9, 'say *hello* now', 4, 11],
    ['code', 'say hello now', 4, 9, 'say `hello` now', 4, 11],
    ['bold', 'x', 0, 1, '**x**', 0, 5],
  ] as const)('%s of %j', (mark, content, from, to, result, anchor, head) => {
    const after = EditorState.create({ doc: content }).update(wrapChange(from, to, mark)).state;
    expect(after.doc.toString()).toBe(result);
    expect(after.selection.main).toMatchObject({ anchor, head });
  });
});

describe('a whole new text as one edit', () => {
  it.each([
    ['unchanged', 'same', 'same', { from: 4, to: 4, insert: '' }],
    ['appended', 'note', 'note\n\nmore', { from: 4, to: 4, insert: '\n\nmore' }],
    ['replaced in the middle', 'cat and cat', 'cat or cat', { from: 4, to: 7, insert: 'or' }],
    ['a run shortened', 'aaaa', 'aa', { from: 2, to: 4, insert: '' }],
    ['from nothing', '', 'new', { from: 0, to: 0, insert: 'new' }],
    ['to nothing', 'old', '', { from: 0, to: 3, insert: '' }],
  ])('%s', (_name, before, after, change) => {
    expect(minimalChange(before, after)).toEqual(change);
    expect(before.slice(0, change.from) + change.insert + before.slice(change.to)).toBe(after);
  });
});

describe('toolbar position', () => {
  const field = { top: 100, left: 40, width: 600 };
  it.each([
    ['above the line', field, { top: 300, bottom: 328 }, 1280, 252, 340],
    ['below a line too near the window top', field, { top: 30, bottom: 58 }, 1280, 66, 340],
    ['at the field when the line is not drawn', field, null, 1280, 52, 340],
    ['off the left edge of a phone', { top: 100, left: 20, width: 150 }, { top: 300, bottom: 328 }, 390, 252, 128],
    ['off the right edge of a phone', { top: 100, left: 200, width: 180 }, { top: 300, bottom: 328 }, 390, 252, 262],
  ])('%s', (_name, box, line, windowWidth, top, left) => {
    expect(toolbarPosition(box, line, windowWidth)).toEqual({ top, left });
  });
});
