import { describe, expect, it } from 'vitest';
import { cardOffsets, cardsInView, windowSlots } from './cardWindowLayout';

const GAP = 10;
// Five cards: 100, 50 (not measured: the estimate), 200, 100, 100 tall.
const heights = [100, undefined, 200, 100, 100];
const offsets = cardOffsets(heights.length, (index) => heights[index], 50, GAP);

describe('cardOffsets', () => {
  it('puts each card one gap below the one before, counting unmeasured cards at the estimate', () => {
    expect([...offsets]).toEqual([0, 110, 170, 380, 490, 600]);
  });
});

describe('cardsInView', () => {
  it.each([
    { view: 'the top', top: 0, height: 100, overscan: 0, start: 0, end: 1 },
    { view: 'a gap and the next card', top: 105, height: 30, overscan: 0, start: 0, end: 2 },
    { view: 'the middle of a tall card', top: 200, height: 50, overscan: 0, start: 2, end: 3 },
    { view: 'the middle, with overscan', top: 200, height: 50, overscan: 1, start: 1, end: 4 },
    { view: 'the end, overscan cut at the list', top: 500, height: 500, overscan: 2, start: 2, end: 5 },
    { view: 'everything', top: 0, height: 1000, overscan: 2, start: 0, end: 5 },
  ])('draws the cards of $view', ({ top, height, overscan, start, end }) => {
    expect(cardsInView(offsets, top, height, overscan)).toEqual({ start, end });
  });
});

describe('windowSlots', () => {
  it.each([
    {
      shown: 'the whole list',
      range: { start: 0, end: 5 },
      pinned: [],
      slots: [{ card: 0 }, { card: 1 }, { card: 2 }, { card: 3 }, { card: 4 }],
    },
    {
      shown: 'the middle, with spacers as tall as the runs less one gap',
      range: { start: 2, end: 3 },
      pinned: [],
      slots: [{ from: 0, to: 1, height: 160 }, { card: 2 }, { from: 3, to: 4, height: 210 }],
    },
    {
      shown: 'the top and pinned cards, in list order, once each',
      range: { start: 0, end: 1 },
      pinned: [4, 2, 4, -1, 9],
      slots: [{ card: 0 }, { from: 1, to: 1, height: 50 }, { card: 2 }, { from: 3, to: 3, height: 100 }, { card: 4 }],
    },
  ])('lays out $shown', ({ range, pinned, slots }) => {
    expect(windowSlots(offsets, range, pinned, GAP)).toEqual(slots);
  });

  it('keeps the list as tall as drawn whole', () => {
    const slots = windowSlots(offsets, { start: 1, end: 2 }, [3], GAP);
    const drawn = slots.map((slot) => ('card' in slot ? (heights[slot.card] ?? 50) : slot.height));
    const total = drawn.reduce((sum, height) => sum + height, 0) + GAP * (slots.length - 1);
    expect(total).toBe(offsets[5] - GAP);
  });
});
