import { render } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { MarkdownText } from './MarkdownText';

function draw(text: string) {
  return render(<MarkdownText text={text} />).container;
}

describe('MarkdownText', () => {
  it.each([
    ['[a](https://example.com/x)', 'https://example.com/x'],
    ['[a](MAILTO:me@example.com)', 'MAILTO:me@example.com'],
    ['[a](/notes?note=1)', '/notes?note=1'],
    ['[a](docs/a:b)', 'docs/a:b'],
    ['[a](javascript:alert(1))', ''],
    ['[a](JaVaScRiPt:alert(1))', ''],
    ['[a](data:text/html;base64,PHNjcmlwdD4=)', ''],
    ['[a](vbscript:msgbox)', ''],
    ['[a](file:///etc/passwd)', ''],
  ])('link %s keeps the address %j', (text, href) => {
    expect(draw(text).querySelector('a')?.getAttribute('href') ?? '').toBe(href);
  });

  it.each([
    ['![x](javascript:alert(1))', ''],
    ['![x](data:image/png;base64,AAAA)', ''],
    ['![x](https://example.com/a.png)', 'https://example.com/a.png'],
  ])('image %s keeps the address %j', (text, src) => {
    expect(draw(text).querySelector('img')?.getAttribute('src') ?? '').toBe(src);
  });

  it.each([
    ['<script>alert(1)</script>', 'script'],
    ['<img src=x onerror="alert(1)">', 'img'],
    ['text <b onclick="x()">bold</b> text', 'b'],
  ])('shows raw HTML %s as text', (text, tag) => {
    const container = draw(text);
    expect(container.querySelector(tag)).toBeNull();
    expect(container.textContent).toContain(text.slice(0, 8));
  });

  it('renders CommonMark without extensions', () => {
    const container = draw('**b** *i* `c`\n\n| a | b |\n|---|---|\n| 1 | 2 |\n\n~~s~~ www.example.com');
    expect(container.querySelector('strong')?.textContent).toBe('b');
    expect(container.querySelector('em')?.textContent).toBe('i');
    expect(container.querySelector('code')?.textContent).toBe('c');
    expect(container.querySelector('table')).toBeNull();
    expect(container.querySelector('del')).toBeNull();
    expect(container.querySelector('a')).toBeNull();
  });
});
