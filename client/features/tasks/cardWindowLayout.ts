// Where a long column's cards stand, and which of them to draw: the cards near the scrolled view,
// laid out by the page in their usual flow, with one spacer standing in for each run of cards
// not drawn, as tall as that run would be.

/** A drawn card, or a spacer standing in for the cards `from` to `to` (both included). */
export type WindowSlot = { card: number } | { from: number; to: number; height: number };

/**
 * The top of each card within the list, and after them the list's height plus one gap: card i
 * spans `offsets[i]` to `offsets[i + 1] - gap`. Cards not yet measured count as `estimate` tall.
 */
export function cardOffsets(
  count: number,
  heightOf: (index: number) => number | undefined,
  estimate: number,
  gap: number,
) {
  const offsets = new Float64Array(count + 1);
  for (let index = 0; index < count; index += 1)
    offsets[index + 1] = offsets[index] + (heightOf(index) ?? estimate) + gap;
  return offsets;
}

/** The first index whose offset is above `value`. */
function firstAbove(offsets: Float64Array, value: number): number {
  let low = 0;
  let high = offsets.length;
  while (low < high) {
    const middle = (low + high) >>> 1;
    if (offsets[middle] <= value) low = middle + 1;
    else high = middle;
  }
  return low;
}

/**
 * The cards to draw for a view of the list from `top` down `height` pixels: those it touches,
 * and `overscan` more beyond each edge; `end` is exclusive.
 */
export function cardsInView(offsets: Float64Array, top: number, height: number, overscan: number) {
  const count = offsets.length - 1;
  const first = firstAbove(offsets, top) - 1;
  const pastLast = firstAbove(offsets, top + height);
  return { start: Math.max(0, first - overscan), end: Math.min(count, pastLast + overscan) };
}

/**
 * The slots of the list: the cards from `start` to `end` and the `pinned` ones (any order,
 * repeats and indexes outside the list are ignored), in list order, with a spacer for each run of
 * cards between them. A spacer stands between two flow gaps, so it is a run's height less one gap.
 */
export function windowSlots(
  offsets: Float64Array,
  range: { start: number; end: number },
  pinned: number[],
  gap: number,
): WindowSlot[] {
  const count = offsets.length - 1;
  const drawn = new Set<number>();
  for (let index = range.start; index < range.end; index += 1) drawn.add(index);
  for (const index of pinned) if (index >= 0 && index < count) drawn.add(index);
  const slots: WindowSlot[] = [];
  let next = 0;
  for (const card of [...drawn].sort((a, b) => a - b)) {
    if (card > next) slots.push(spacer(offsets, next, card - 1, gap));
    slots.push({ card });
    next = card + 1;
  }
  if (next < count) slots.push(spacer(offsets, next, count - 1, gap));
  return slots;
}

function spacer(offsets: Float64Array, from: number, to: number, gap: number): WindowSlot {
  return { from, to, height: offsets[to + 1] - offsets[from] - gap };
}
