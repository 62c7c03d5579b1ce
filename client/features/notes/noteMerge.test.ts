import { describe, expect, it } from 'vitest';
import { joinCleanly, MERGE_MARKS, mergeTexts, mergeTitles } from './noteMerge';

const lines = (...each: string[]) => each.join('\n');
const { mine: MINE, theirs: THEIRS, end: END } = MERGE_MARKS;

describe('mergeTexts', () => {
  it.each([
    [
      'changes far apart: both taken',
      lines('a', 'b', 'c', 'd', 'e'),
      lines('a', 'B here', 'c', 'd', 'e'),
      lines('a', 'b', 'c', 'd', 'E there'),
      lines('a', 'B here', 'c', 'd', 'E there'),
    ],
    [
      'the same change on both sides: taken once',
      lines('a', 'b', 'c'),
      lines('a', 'B', 'c', 'new'),
      lines('a', 'B', 'c', 'new'),
      lines('a', 'B', 'c', 'new'),
    ],
    ['one side only: that side', lines('a', 'b'), lines('a', 'b'), lines('a', 'b', 'c'), lines('a', 'b', 'c')],
    [
      'the same line changed differently: both kept, marked, this device first',
      lines('title', 'buy milk', 'end'),
      lines('title', 'buy oat milk', 'end'),
      lines('title', 'buy two milks', 'end'),
      lines('title', MINE, 'buy oat milk', THEIRS, 'buy two milks', END, 'end'),
    ],
    [
      'lines added at the same place: both kept, marked',
      lines('a'),
      lines('a', 'from here'),
      lines('a', 'from there'),
      lines('a', MINE, 'from here', THEIRS, 'from there', END),
    ],
    [
      'a deletion on one side of lines the other left alone: deleted',
      lines('keep', 'drop me', 'keep too', 'x'),
      lines('keep', 'keep too', 'x'),
      lines('keep', 'drop me', 'keep too', 'x', 'more'),
      lines('keep', 'keep too', 'x', 'more'),
    ],
    [
      'a deletion on one side of a line the other changed: the changed line kept, marked',
      lines('keep', 'old', 'tail'),
      lines('keep', 'tail'),
      lines('keep', 'edited', 'tail'),
      lines('keep', MINE, THEIRS, 'edited', END, 'tail'),
    ],
    ['an empty start, both written: both kept', '', 'here', 'there', lines(MINE, 'here', THEIRS, 'there', END)],
    ['a final newline survives', 'a\n', 'a\nb\n', 'a\n', 'a\nb\n'],
  ])('%s', (_name, base, mine, theirs, merged) => {
    expect(mergeTexts(base, mine, theirs)).toBe(merged);
    const titled = (content: string) => ({ title: 'Plan', content });
    const clean = merged.includes(MINE) ? null : titled(merged);
    expect(joinCleanly(titled(base), titled(mine), titled(theirs))).toEqual(clean);
  });

  it('loses no line of either side when they collide everywhere', () => {
    const merged = mergeTexts(lines('1', '2', '3'), lines('m1', 'm2', 'm3'), lines('t1', 't2'));
    for (const line of ['m1', 'm2', 'm3', 't1', 't2']) expect(merged.split('\n')).toContain(line);
  });
});

describe('mergeTitles', () => {
  it.each([
    ['unchanged', 'Plan', 'Plan', 'Plan', 'Plan'],
    ['renamed here', 'Plan', 'Trip', 'Plan', 'Trip'],
    ['renamed there', 'Plan', 'Plan', 'Trip', 'Trip'],
    ['renamed alike', 'Plan', 'Trip', 'Trip', 'Trip'],
    ['renamed differently: both names', 'Plan', 'Trip', 'Travel', 'Trip / Travel'],
  ])('%s', (_name, base, mine, theirs, merged) => {
    expect(mergeTitles(base, mine, theirs)).toBe(merged);
    const named = (title: string) => ({ title, content: 'text' });
    const clean = merged.includes(' / ') ? null : named(merged);
    expect(joinCleanly(named(base), named(mine), named(theirs))).toEqual(clean);
  });
});
