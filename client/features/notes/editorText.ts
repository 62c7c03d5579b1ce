// The editor's text rules: word count and read time, the edits that wrap a selection in Markdown
// marks or put a new text in place, and where the selection toolbar floats.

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

/** The count of the lines' text joined by line feeds, without joining them: a word never spans a line feed. */
export function wordCountOfLines(lines: Iterable<string>): number {
  let words = 0;
  for (const line of lines) words += wordCount(line);
  return words;
}

/** Minutes at 200 words a minute, rounded up. */
export function readTime(words: number): number {
  return Math.ceil(words / 200);
}

export type Mark = 'bold' | 'italic' | 'code';

const MARKS: Record<Mark, string> = { bold: '**', italic: '*', code: '`' };

/**
 * The edit that wraps [from, to) in a mark: the mark inserted at both ends, and the wrapped text,
 * marks included, selected afterwards. Shaped as an editor transaction.
 */
export function wrapChange(from: number, to: number, mark: Mark) {
  const sign = MARKS[mark];
  return {
    changes: [
      { from, insert: sign },
      { from: to, insert: sign },
    ],
    selection: { anchor: from, head: to + 2 * sign.length },
  };
}

/**
 * The one replacement that turns `before` into `after`: what lies between their common start and
 * common end. A whole new text from the assistant then moves neither the caret nor the scroll
 * position of the untouched parts, and undoes as one step.
 */
export function minimalChange(before: string, after: string) {
  const shorter = Math.min(before.length, after.length);
  let start = 0;
  while (start < shorter && before.charCodeAt(start) === after.charCodeAt(start)) start += 1;
  let end = 0;
  while (
    end < shorter - start &&
    before.charCodeAt(before.length - 1 - end) === after.charCodeAt(after.length - 1 - end)
  ) {
    end += 1;
  }
  return { from: start, to: before.length - end, insert: after.slice(start, after.length - end) };
}

/** The toolbar's size, near enough, and the space it keeps from the line and the window's edges. */
const TOOLBAR_HEIGHT = 40;
const TOOLBAR_HALF_WIDTH = 120;
const GAP = 8;

/**
 * Centred over the field, just above the line where the selection ends; below that line when
 * there is no room above it in the window, and at the field's top when the line is not drawn.
 * It never hangs over the window's sides, where a narrow field would put it.
 */
export function toolbarPosition(
  field: { top: number; left: number; width: number },
  line: { top: number; bottom: number } | null,
  windowWidth: number,
) {
  const centre = field.left + field.width / 2;
  const left = Math.max(TOOLBAR_HALF_WIDTH + GAP, Math.min(windowWidth - TOOLBAR_HALF_WIDTH - GAP, centre));
  if (!line) return { top: Math.max(GAP, field.top - TOOLBAR_HEIGHT - GAP), left };
  const above = line.top - TOOLBAR_HEIGHT - GAP;
  return { top: above >= GAP ? above : line.bottom + GAP, left };
}
