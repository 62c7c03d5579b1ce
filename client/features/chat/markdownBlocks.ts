// Cuts a growing CommonMark answer into top-level pieces that render the same one by one as the
// whole text does, so the pieces already finished need not be drawn again for every new token.
// A cut is made only where CommonMark itself must end every open block; when in doubt, no cut.

const FENCE = /^ *(`{3,}|~{3,})/;
/** HTML blocks that run across blank lines, with what ends each. */
const LONG_HTML: [RegExp, RegExp][] = [
  [/^ {0,3}<(script|pre|style|textarea)(\s|>|$)/i, /<\/(script|pre|style|textarea)>/i],
  [/^ {0,3}<!--/, /-->/],
  [/^ {0,3}<\?/, /\?>/],
  [/^ {0,3}<![A-Za-z]/, />/],
  [/^ {0,3}<!\[CDATA\[/, /\]\]>/],
];
/** A link reference definition applies to the whole document, so its text is never cut. */
const DEFINITION = /^ {0,3}\[[^\]]+\]:/m;
const LIST_ITEM = /^ {0,3}([-+*]|\d{1,9}[.)])(\s|$)/;

export function splitBlocks(text: string): string[] {
  if (DEFINITION.test(text)) return [text];
  const lines = text.split('\n');
  const blocks: string[] = [];
  let start = 0;
  let fence: { char: string; length: number } | null = null;
  let htmlEnd: RegExp | null = null;
  // A list item after a blank line may continue the list above it (a loose list), so no cut there.
  let listOpen = false;
  for (let i = 0; i < lines.length; i += 1) {
    const line = lines[i];
    if (fence) {
      const close = FENCE.exec(line);
      if (close && close[1][0] === fence.char && close[1].length >= fence.length && line.trim() === close[1]) {
        fence = null;
      }
      continue;
    }
    if (htmlEnd) {
      if (htmlEnd.test(line)) htmlEnd = null;
      continue;
    }
    const isItem = LIST_ITEM.test(line);
    // Only an unindented line after a blank one starts a block no earlier block can swallow.
    const fresh = i > start && lines[i - 1].trim() === '' && /^\S/.test(line) && !(listOpen && isItem);
    if (fresh) {
      blocks.push(lines.slice(start, i).join('\n'));
      start = i;
      listOpen = false;
    }
    if (isItem) listOpen = true;
    const open = FENCE.exec(line);
    if (open) {
      fence = { char: open[1][0], length: open[1].length };
      continue;
    }
    const html = LONG_HTML.find(([begins]) => begins.test(line));
    if (html && !html[1].test(line)) htmlEnd = html[1];
  }
  blocks.push(lines.slice(start).join('\n'));
  return blocks;
}
