// Cuts a long Markdown text into runs of top-level blocks that render, each on its own, exactly as
// they do inside the whole text, so that an edit re-renders only the run it touched.
//
// A cut is made only where CommonMark starts afresh: after a blank line, before a line that begins
// at column 0 with a character that cannot continue a list or an indented block. There every
// container and paragraph has closed; only a fenced code block or an HTML block of kinds 1 to 5 can
// still be open, so the scanner follows those. A line it cannot place with certainty (a fence whose
// container may have closed under it, say) stops all further cuts: fewer cuts are always correct.
// Link reference definitions reach across the whole text; the runs that may hold one are handed to
// every run's render as `definitions` (see MarkdownDocument).

export type MarkdownBlocks = {
  /** The text in order; joined they give the whole text back. */
  blocks: string[];
  /** The runs that may define link references, in order, or '' when there are none. */
  definitions: string;
};

type Fence = { kind: 'fence'; char: string; length: number; indent: number };
type Html = { kind: 'html'; end: RegExp; indent: number };
type State =
  | { kind: 'none' }
  | Fence
  | Html
  /** A line that may open an HTML block of kind 6 or 7, or may be a paragraph: both end at a blank line. */
  | { kind: 'tagLine'; indent: number }
  | { kind: 'unsure' };

const NONE: State = { kind: 'none' };
const UNSURE: State = { kind: 'unsure' };

/** List markers and spaces in front of a line's content (block quotes are handled apart). */
const PREFIX = /^(?:[ ]*(?:[-+*]|\d{1,9}[.)])(?=[ \t]|$)[ \t]*)*[ \t]*/;
const FENCE_OPEN = /^(`{3,}|~{3,})(.*)$/;
const CLOSER = /^(`{3,}|~{3,})[ \t]*$/;
/** A line whose content, after any containers, begins with a fence or a tag: both need a closer look. */
const FENCE_LIKE = /^[ \t>*+\-.)\d]*(?:`{3}|~{3})/;
const TAG_LIKE = /^[ \t>*+\-.)\d]*</;
const BLOCK_QUOTE = /^ {0,3}>/;
/** Characters that may begin a list item or an indented line: no cut is made before them. */
const NO_CUT_BEFORE = /^[ \t\-+*\d]/;

/** HTML blocks of kinds 1 to 5: the opening they start with and the text that ends them. */
const HTML_KINDS: { start: RegExp; end: RegExp; endText: string }[] = [
  { start: /^<(?:script|pre|style|textarea)(?:[ \t>]|$)/i, end: /<\/(?:script|pre|style|textarea)>/i, endText: '' },
  { start: /^<!--/, end: /-->/, endText: '-->' },
  { start: /^<\?/, end: /\?>/, endText: '?>' },
  { start: /^<!\[CDATA\[/, end: /\]\]>/, endText: ']]>' },
  { start: /^<![A-Za-z]/, end: />/, endText: '>' },
];
/** Every line that could open an HTML block of kind 6 or 7 matches this (it also matches others). */
const MAYBE_TAG_LINE = /^<\/?[A-Za-z][^]*>[ \t]*$|^<\/?[A-Za-z][A-Za-z0-9-]*(?:[ \t/>]|$)/;

function leadingSpaces(line: string): number {
  let n = 0;
  while (line.charCodeAt(n) === 32) n += 1;
  return n;
}

/** What a line opens when nothing is open before it; `afterBlank` when the line before was blank. */
function opening(line: string, afterBlank: boolean): State {
  if (BLOCK_QUOTE.test(line)) return NONE; // a quote closes at the next blank line, and all it holds
  const prefix = PREFIX.exec(line)![0];
  const rest = line.slice(prefix.length);
  const indent = prefix.length;
  if (prefix.includes('\t') && (FENCE_LIKE.test(rest) || TAG_LIKE.test(rest))) return UNSURE;
  const fence = FENCE_OPEN.exec(rest);
  if (fence) {
    const char = fence[1][0];
    if (char === '`' && fence[2].includes('`')) return NONE; // inline code, not a fence
    // An ordered marker other than 1 cannot start a list right under a paragraph line; the fence
    // would then be the paragraph's text and its closer an opener. Too many readings to follow.
    if (!afterBlank && [...prefix.matchAll(/(\d+)[.)]/g)].some((m) => Number(m[1]) !== 1)) return UNSURE;
    return { kind: 'fence', char, length: fence[1].length, indent };
  }
  if (!rest.startsWith('<')) return NONE;
  for (const kind of HTML_KINDS) {
    const start = kind.start.exec(rest);
    if (!start) continue;
    const after = rest.slice(start[0].length);
    if (kind.end.test(after)) return NONE; // closed on its own line
    // The end text may overlap the opening ("<!-->"): how that reads is the parser's business.
    if (kind.endText && rest.includes(kind.endText)) return UNSURE;
    return { kind: 'html', end: kind.end, indent };
  }
  return MAYBE_TAG_LINE.test(rest) ? { kind: 'tagLine', indent } : NONE;
}

/** The state after `line`, given the state before it. */
function step(state: State, line: string, blank: boolean, afterBlank: boolean): State {
  switch (state.kind) {
    case 'none':
      return blank ? NONE : opening(line, afterBlank);
    case 'unsure':
      return UNSURE;
    case 'tagLine':
      if (blank) return NONE;
      if (leadingSpaces(line) < state.indent || FENCE_LIKE.test(line) || TAG_LIKE.test(line)) return UNSURE;
      return state;
    case 'html':
      if (blank) return state;
      // Inside a container the block may end with it; at column 0 nothing but the end text ends it.
      if (state.indent > 0 && leadingSpaces(line) < state.indent) return UNSURE;
      return state.end.test(line) ? NONE : state;
    case 'fence': {
      if (blank) return state;
      const spaces = leadingSpaces(line);
      if (state.indent === 0) {
        const closer = spaces <= 3 && CLOSER.exec(line.slice(spaces));
        return closer && closer[1][0] === state.char && closer[1].length >= state.length ? NONE : state;
      }
      // A fence that may sit in a list item: it must end with an exact closer under it before any
      // line leaves its column, or the readings (in the item, at the top, code) part ways.
      if (spaces < state.indent || line.charCodeAt(spaces) === 9) return UNSURE;
      if (!FENCE_LIKE.test(line)) return state;
      const closer = spaces === state.indent && CLOSER.exec(line.slice(spaces));
      return closer && closer[1][0] === state.char && closer[1].length >= state.length ? NONE : UNSURE;
    }
  }
}

/** Whether `text` may hold a link reference definition: every definition has "]:" in it. */
const mayDefine = (text: string) => text.includes(']:');

/** Characters that may stand before a line's content: indentation, quote and list markers. */
function isPrefixChar(code: number): boolean {
  return (
    code === 32 ||
    code === 9 ||
    code === 62 ||
    code === 42 ||
    code === 43 ||
    code === 45 ||
    code === 46 ||
    code === 41 ||
    (code >= 48 && code <= 57)
  );
}

export function splitMarkdown(text: string): MarkdownBlocks {
  // A lone carriage return ends a line too; such texts are rare enough to be drawn whole.
  if (/\r(?!\n)/.test(text)) return { blocks: [text], definitions: '' };
  const blocks: string[] = [];
  let state: State = NONE;
  let blockStart = 0;
  let previousBlank = true; // the text's start, like a blank line, closes everything
  for (let at = 0; at < text.length;) {
    const newline = text.indexOf('\n', at);
    let end = newline < 0 ? text.length : newline;
    if (text.charCodeAt(end - 1) === 13) end -= 1;
    // Most lines hold no fence or tag; they are judged from their first characters alone.
    let first = at;
    while (first < end && isPrefixChar(text.charCodeAt(first))) first += 1;
    let blank = first === end;
    if (blank) for (let i = at; i < end && blank; i += 1) blank = text.charCodeAt(i) === 32 || text.charCodeAt(i) === 9;
    if (previousBlank && state.kind === 'none' && !blank && !NO_CUT_BEFORE.test(text[at]) && at > blockStart) {
      blocks.push(text.slice(blockStart, at));
      blockStart = at;
    }
    const lead = text.charCodeAt(first);
    const plain =
      (state.kind === 'none' && !blank && lead !== 96 && lead !== 126 && lead !== 60) ||
      // Inside a fence at the top only a closer matters, and a closer leads with the fence's character.
      (state.kind === 'fence' && state.indent === 0 && lead !== state.char.charCodeAt(0));
    if (!plain) state = step(state, text.slice(at, end), blank, previousBlank);
    previousBlank = blank;
    at = (newline < 0 ? text.length : newline) + 1;
  }
  if (blockStart < text.length || blocks.length === 0) blocks.push(text.slice(blockStart));

  const defining = blocks.filter(mayDefine);
  // The last run is handed to others only when it ends with nothing open that would swallow them.
  const lastOpen = state.kind === 'fence' || state.kind === 'html' || state.kind === 'unsure';
  if (defining.length > 0 && lastOpen && mayDefine(blocks[blocks.length - 1])) {
    return { blocks: [text], definitions: '' };
  }
  return { blocks, definitions: defining.map((b) => (b.endsWith('\n\n') ? b : `${b}\n\n`)).join('') };
}
