import { describe, expect, it } from 'vitest';
import { readTime, toolbarPosition, wordCount, wrapSelection } from './editorText';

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
    expect(readTime(wordCount(content))).toBe(minutes);
  });
});

describe('wrapping a selection', () => {
  it.each([
    ['bold', 'say hello now', 4, 9, 'say **hello** now', 4, 13],
    ['italic', 'say hello now', 4, 9, 'say *hello* now', 4, 11],
    ['code', 'say hello now', 4, 9, 'say `hello` now', 4, 11],
    ['bold', 'x', 0, 1, '**x**', 0, 5],
  ] as const)('%s of %j', (mark, content, start, end, result, newStart, newEnd) => {
    expect(wrapSelection(content, start, end, mark)).toEqual({ content: result, start: newStart, end: newEnd });
  });
});

describe('toolbar position', () => {
  const field = { top: 100, left: 40, width: 600 };
  it.each([
    ['one line', 'abc', 3, 68],
    ['third line', 'a\nb\ncdef', 7, 124],
    ['selection ending right after a line feed', 'a\nb', 2, 96],
  ])('%s', (_name, content, end, top) => {
    expect(toolbarPosition(field, content, end)).toEqual({ top, left: 340 });
  });
});
