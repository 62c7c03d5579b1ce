import { render } from '@testing-library/react';
import Markdown, { defaultUrlTransform } from 'react-markdown';
import { describe, expect, it } from 'vitest';
import { splitMarkdown } from './markdownBlocks';
import { MarkdownText } from './MarkdownText';

/** The whole text through the renderer in one piece, as the preview drew it before it was cut. */
function whole(text: string) {
  return render(<Markdown urlTransform={(url) => defaultUrlTransform(url) || undefined}>{text}</Markdown>);
}

/** Top-level line feeds between blocks draw nothing; their count is the only thing allowed to differ. */
function html(drawn: HTMLElement) {
  const container = drawn.cloneNode(true) as HTMLElement;
  container.normalize();
  for (const node of [...container.childNodes]) {
    if (node.nodeType !== Node.TEXT_NODE) continue;
    node.nodeValue = node.nodeValue!.replace(/\n+/g, '\n').replace(/^\n|\n$/g, '');
    if (node.nodeValue === '') node.remove();
  }
  return container.innerHTML;
}

function expectSameAsWhole(text: string) {
  const cut = render(<MarkdownText text={text} />);
  const all = whole(text);
  expect(html(cut.container.firstElementChild as HTMLElement), JSON.stringify(text)).toBe(html(all.container));
  cut.unmount();
  all.unmount();
}

// Pieces that reach across blank lines or change meaning when cut apart.
const FRAGMENTS = [
  '# Heading',
  'A paragraph with **bold**, `code` and a [link](https://example.com).',
  '```\ncode\n\nafter a blank line\n```',
  '~~~~ js\nx\n\n```\nstill code\n~~~~',
  '```\nnever closed\n\nparagraph?',
  '- a\n\n- b',
  '- a\n- b',
  '1. one\n\n   ```\n   in the item\n\n   still\n   ```',
  '- ```\n  item fence\n\n  more\n  ```',
  '2. ```\n   odd start\n   ```',
  '  ```\n  indented fence\n\n  x\n  ```',
  '    indented code\n\n    more code',
  '> quote\n\n> another quote',
  '> ```\n> quoted fence\n\n> x',
  '<!-- comment\n\n# not a heading\n\n-->',
  '<!-->',
  '<script>\nlet a;\n\n# no heading\n</script>',
  '<div>\n```\n\nafter the div',
  '<custom-tag>\n\ntext',
  '  <!-- indented\n\n  comment -->',
  'See [the ref] and [other][ref2].',
  '[the ref]: https://example.com/ref "Title"',
  '> [ref2]: /quoted-definition',
  '[the ref]: https://example.com/second-wins-never',
  '- [ ] task-like [ref2]',
  '\tcode after a tab\n\n\tmore',
  'Setext\n======',
  '***',
  '* * *\n\ntext',
  'para\n    ```\nnot a fence',
  '[a](javascript:alert(1)) <img src=x onerror=alert(1)>',
  '10. ten\n\n    ```\n    x\n\n    ```',
  'line with trailing spaces  \nnext',
];

/** A fixed sequence of pseudo-random numbers, so a failure can be reproduced. */
function numbers(seed: number) {
  let s = seed;
  return () => {
    s = (s * 1103515245 + 12345) % 2147483648;
    return s / 2147483648;
  };
}

describe('cutting Markdown into runs', () => {
  it.each(FRAGMENTS.map((f) => [f]))('draws %j as the whole text does', (fragment) => {
    expectSameAsWhole(`intro\n\n${fragment}\n\noutro [the ref]\n\n${fragment}\n`);
  });

  it('draws mixed texts exactly as the whole text does', { timeout: 60000 }, () => {
    const next = numbers(7);
    for (let doc = 0; doc < 120; doc += 1) {
      const parts = Array.from(
        { length: 2 + Math.floor(next() * 8) },
        () => FRAGMENTS[Math.floor(next() * FRAGMENTS.length)],
      );
      const joiners = ['\n\n', '\n', '\n\n\n', '\r\n\r\n'];
      const text = parts.reduce((all, part) => all + joiners[Math.floor(next() * joiners.length)] + part);
      expectSameAsWhole(text);
    }
  });

  it('cuts an ordinary long note into many runs that give the text back', () => {
    const text = Array.from(
      { length: 200 },
      (_, i) => `## Section ${i}\nText with *emphasis*.\n- item\n> quote\n\`\`\`\ncode ${i}\n\n\`\`\`\n`,
    ).join('\n');
    const { blocks, definitions } = splitMarkdown(text);
    expect(blocks).toHaveLength(200);
    expect(blocks.join('')).toBe(text);
    expect(definitions).toBe('');
  });

  it('hands every run the runs that define references, and stops cutting where it cannot be sure', () => {
    const { blocks, definitions } = splitMarkdown('a [x]\n\n[x]: /u\n\nb\n- ```\n  y\n\nc\n\nd\n');
    expect(blocks).toEqual(['a [x]\n\n', '[x]: /u\n\n', 'b\n- ```\n  y\n\nc\n\nd\n']);
    expect(definitions).toBe('[x]: /u\n\n');
  });
});
