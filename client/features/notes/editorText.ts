// The editor's text rules: word count and read time, wrapping a selection in Markdown marks, and
// where the selection toolbar floats.

/** The white space of `\s`, counted without splitting: a megabyte of text is counted in a few ms. */
function isSpace(code: number): boolean {
  if (code <= 32) return code === 32 || (code >= 9 && code <= 13);
  if (code < 160) return false;
  return (
    code === 160 ||
    code === 0x1680 ||
    (code >= 0x2000 && code <= 0x200a) ||
    code === 0x2028 ||
    code === 0x2029 ||
    code === 0x202f ||
    code === 0x205f ||
    code === 0x3000 ||
    code === 0xfeff
  );
}

/** The pieces left when the text is split at every run of white space, empty ones not counted. */
export function wordCount(content: string): number {
  let words = 0;
  let inWord = false;
  for (let i = 0; i < content.length; i += 1) {
    const space = isSpace(content.charCodeAt(i));
    if (!space && !inWord) words += 1;
    inWord = !space;
  }
  return words;
}

/** Minutes at 200 words a minute, rounded up. */
export function readTime(words: number): number {
  return Math.ceil(words / 200);
}

export type Mark = 'bold' | 'italic' | 'code';

const MARKS: Record<Mark, string> = { bold: '**', italic: '*', code: '`' };

/** The content with [start, end) wrapped, and the wrapped text's range, marks included. */
export function wrapSelection(content: string, start: number, end: number, mark: Mark) {
  const sign = MARKS[mark];
  const wrapped = sign + content.slice(start, end) + sign;
  return {
    content: content.slice(0, start) + wrapped + content.slice(end),
    start,
    end: start + wrapped.length,
  };
}

const LINE_HEIGHT = 28;
const ABOVE = 60;

/** Above the line the selection ends on, centred over the field. */
export function toolbarPosition(field: { top: number; left: number; width: number }, content: string, end: number) {
  const lines = content.slice(0, end).split('\n').length;
  return { top: field.top + LINE_HEIGHT * lines - ABOVE, left: field.left + field.width / 2 };
}
