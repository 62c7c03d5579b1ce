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

/** What stands where both sides changed the same lines (or title) differently; null gives the join up. */
type Collision<T> = (mine: T, theirs: T) => T | null;

const markedLines: Collision<string[]> = (mine, theirs) => [
  MERGE_MARKS.mine,
  ...mine,
  MERGE_MARKS.theirs,
  ...theirs,
  MERGE_MARKS.end,
];

const giveUp = () => null;

function joinLines(base: string, mine: string, theirs: string, collision: Collision<string[]>): string | null {
  if (mine === theirs) return mine;
  const regions = diff3Merge(mine.split('\n'), base.split('\n'), theirs.split('\n'));
  const lines: string[] = [];
  for (const region of regions) {
    if (region.ok) lines.push(...region.ok);
    else if (region.conflict) {
      const kept = collision(region.conflict.a, region.conflict.b);
      if (!kept) return null;
      lines.push(...kept);
    }
  }
  return lines.join('\n');
}

function joinTitles(base: string, mine: string, theirs: string, collision: Collision<string>): string | null {
  if (mine === theirs || theirs === base) return mine;
  if (mine === base) return theirs;
  return collision(mine, theirs);
}

/** The texts of both sides merged against `base`, the copy both were started from. */
export const mergeTexts = (base: string, mine: string, theirs: string): string =>
  joinLines(base, mine, theirs, markedLines)!;

/** A title is one line: when both sides renamed the note differently, both names are kept, joined. */
export const mergeTitles = (base: string, mine: string, theirs: string): string =>
  joinTitles(base, mine, theirs, (a, b) => `${a} / ${b}`)!;

type Version = { title: string; content: string };

/** Both sides' changes taken when none of them collide; null when both changed a line or the title differently. */
export function joinCleanly(base: Version, mine: Version, theirs: Version): Version | null {
  const title = joinTitles(base.title, mine.title, theirs.title, giveUp);
  const content = joinLines(base.content, mine.content, theirs.content, giveUp);
  return title === null || content === null ? null : { title, content };
}
