import { render } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { MarkdownText } from '../../ui/MarkdownText';
import { AssistantText } from './AssistantText';
import { splitBlocks } from './markdownBlocks';

/** The elements only, without the wrappers and the white space between blocks. */
function shape(container: HTMLElement): string {
  return [...container.querySelectorAll('*')]
    .filter((el) => el.tagName !== 'DIV')
    .map((el) => `${el.tagName}:${el.childElementCount === 0 ? el.textContent : ''}`)
    .join('|');
}

describe('answer drawn block by block', () => {
  it.each([
    ['headings, paragraphs and a list', '# Plan\n\nFirst **step**.\n\n- one\n- two\n\nAfter the list.'],
    ['a loose list stays one list', '- one\n\n- two\n\n1. three\n\n2) four'],
    ['a list begun under a paragraph stays one list', 'Due:\n- one\n\n- two\n\nDone.'],
    ['a fence holding blank lines and a heading', 'Code:\n\n```js\nconst a = 1;\n\n# not a heading\n```\n\nEnd.'],
    ['a longer fence is closed only by one as long', '````\n```\n\ntext\n````\n\nafter'],
    ['an unfinished fence while streaming', 'Intro\n\n```\ncode\n\nmore code'],
    ['a list item continued after a blank line', '- item\n\n  still the item\n\nNew paragraph'],
    ['a comment across blank lines', '<!-- a\n\nb -->\n\ntext'],
    ['a reference defined later', 'See [the doc][d].\n\nMore.\n\n[d]: https://example.com/d'],
    ['quotes apart', '> one\n\n> two'],
    ['an indented code block', 'Text\n\n    code\n\n    more\n\nend'],
  ])('%s renders as the whole text does', (_case, text) => {
    const whole = render(<MarkdownText text={text} />).container;
    const split = render(<AssistantText text={text} />).container;
    expect(shape(split)).toBe(shape(whole));
  });

  it('cuts only between finished top-level blocks', () => {
    expect(splitBlocks('# A\n\npara\n\n```\nx\n\ny\n```\n\n- a\n\n- b\n\nz')).toEqual([
      '# A\n',
      'para\n',
      '```\nx\n\ny\n```\n',
      '- a\n\n- b\n',
      'z',
    ]);
  });
});
