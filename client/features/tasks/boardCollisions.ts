// Rectangle intersection for the board's drag, run over the column areas and the cards that can be
// seen in a column the dragged card overlaps, instead of over every card drawn on the board.
import { rectIntersection, type ClientRect, type CollisionDetection, type DroppableContainer } from '@dnd-kit/core';
import { dropAreaId } from './boardEdits';

type Box = Pick<ClientRect, 'top' | 'left' | 'width' | 'height'>;

function overlaps(a: Box, b: Box): boolean {
  return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height && b.top < a.top + a.height;
}

/** The column list a card stands in, from its sortable list's id (the column's id). */
function areaOf(container: DroppableContainer): string | null {
  const sortable = (container.data.current as { sortable?: { containerId?: unknown } } | undefined)?.sortable;
  return typeof sortable?.containerId === 'string' ? dropAreaId(sortable.containerId) : null;
}

/**
 * Ranks targets exactly as rectangle intersection does, over fewer of them: each column area, and a
 * card only when its column's area overlaps the dragged card and the card can be seen in that area
 * (drawn cards scrolled out of view are not targets). Each measured rectangle corrects itself for
 * scrolling whenever one of its sides is read, so every side is read once here, into a plain copy.
 */
export const boardCollisions: CollisionDetection = (args) => {
  const { collisionRect, droppableContainers, droppableRects } = args;
  const copies = new Map<DroppableContainer['id'], ClientRect>();
  const copy = (id: DroppableContainer['id']): ClientRect | undefined => {
    const rect = droppableRects.get(id);
    if (!rect) return undefined;
    const { top, left, width, height } = rect;
    const plain = { top, left, width, height, right: left + width, bottom: top + height };
    copies.set(id, plain);
    return plain;
  };

  const areas = new Map<string, ClientRect | undefined>();
  const cards: DroppableContainer[] = [];
  for (const container of droppableContainers) {
    const area = areaOf(container);
    if (area === null) areas.set(String(container.id), copy(container.id));
    else cards.push(container);
  }
  const visible = new Set<DroppableContainer['id']>();
  for (const card of cards) {
    const area = areas.get(areaOf(card)!);
    if (!area || !overlaps(area, collisionRect)) continue;
    const rect = copy(card.id);
    if (rect && overlaps(rect, area)) visible.add(card.id);
  }

  return rectIntersection({
    ...args,
    // In the facility's own order, so that equal overlaps rank as they always did.
    droppableContainers: droppableContainers.filter((c) => areas.has(String(c.id)) || visible.has(c.id)),
    droppableRects: copies,
  });
};
