import { rectIntersection, type ClientRect, type DroppableContainer } from '@dnd-kit/core';
import { describe, expect, it } from 'vitest';
import { boardCollisions } from './boardCollisions';

const box = (left: number, top: number, width: number, height: number): ClientRect => ({
  left,
  top,
  width,
  height,
  right: left + width,
  bottom: top + height,
});

// Two columns 256 wide, 32 apart, showing 400 px of cards; each card 200 high with a 16 px gap.
const targets: [string, string | null, ClientRect][] = [
  ['column-a', null, box(0, 0, 256, 400)],
  ['a1', 'a', box(0, 0, 256, 200)],
  ['a2', 'a', box(0, 216, 256, 200)],
  // Drawn below the view of its column (the window draws a few cards beyond each edge).
  ['a3', 'a', box(0, 432, 256, 200)],
  ['column-b', null, box(288, 0, 256, 400)],
  ['b1', 'b', box(288, 0, 256, 200)],
  ['b2', 'b', box(288, 216, 256, 200)],
];

function collide(collisionRect: ClientRect) {
  const droppableContainers = targets.map(
    ([id, column]) =>
      ({ id, data: { current: column ? { sortable: { containerId: column } } : {} } }) as unknown as DroppableContainer,
  );
  const droppableRects = new Map(targets.map(([id, , rect]) => [id, rect]));
  const args = { active: null!, collisionRect, droppableRects, droppableContainers, pointerCoordinates: null };
  return { ours: boardCollisions(args).map((c) => c.id), facility: rectIntersection(args).map((c) => c.id) };
}

describe('the board ranks drop targets by overlap', () => {
  it.each([
    ['over one card of one column', box(10, 20, 256, 200)],
    ['between two columns', box(150, 100, 256, 200)],
    ['exactly over a card, the column area tying with another', box(288, 0, 256, 200)],
    ['outside every column', box(600, 0, 256, 200)],
  ])('as rectangle intersection does, %s', (_, dragged) => {
    const { ours, facility } = collide(dragged);
    expect(ours).toEqual(facility);
  });

  it('leaves out a drawn card that its column has scrolled out of view', () => {
    const nearTheFoot = box(0, 380, 256, 200);
    const { ours, facility } = collide(nearTheFoot);
    expect(facility).toEqual(['a3', 'a2', 'column-a']);
    expect(ours).toEqual(['a2', 'column-a']);
  });
});
