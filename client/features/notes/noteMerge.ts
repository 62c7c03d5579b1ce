// Joins two versions of a note's text that were both started from the same copy, line by line:
// a change made on one side only is taken, and where both sides changed the same lines differently
// both versions are kept, one after the other, between marking lines the user can find and remove.
import { diff3Merge } from 'node-diff3';

/**
 * The marking lines around lines changed on both sides. A bare "=======" is not used between them:
 * under a line of text Markdown would turn that line into a heading.
 */
export const MERGE_MARKS = {
  mine: '<<<<<<< this device',
  theirs: '======= other device',
  end: '>>>>>>> end of both versions',
} as const;

/** The texts of both sides merged against `base`, the copy both were started from. */
export function mergeTexts(base: string, mine: string, theirs: string): string {
  if (mine === theirs) return mine;
  const regions = diff3Merge(mine.split('\n'), base.split('\n'), theirs.split('\n'));
  const lines: string[] = [];
  for (const region of regions) {
    if (region.ok) lines.push(...region.ok);
    else if (region.conflict)
      lines.push(MERGE_MARKS.mine, ...region.conflict.a, MERGE_MARKS.theirs, ...region.conflict.b, MERGE_MARKS.end);
  }
  return lines.join('\n');
}

/** A title is one line: when both sides renamed the note differently, both names are kept, joined. */
export function mergeTitles(base: string, mine: string, theirs: string): string {
  if (mine === theirs || theirs === base) return mine;
  if (mine === base) return theirs;
  return `${mine} / ${theirs}`;
}
