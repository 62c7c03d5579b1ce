// The editor's text rules: word count and read time, wrapping a selection in Markdown marks, and
// where the selection toolbar floats.

export function wordCount(content: string): number {
  return content.split(/\s+/).filter(Boolean).length;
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
