// Which of a long column's cards are drawn: those near its scrolled view, its first and last (so
// that Tab and Shift+Tab enter the column at its ends), the dragged card (the overlay glides to it
// on release) and the focused one with its neighbours. Cards are measured by a resize observer
// once drawn, never by reading the layout while the board is being drawn.
import {
  startTransition,
  useCallback,
  useEffect,
  useMemo,
  useRef,
  useState,
  type Dispatch,
  type RefObject,
  type SetStateAction,
} from 'react';
import { useDraggedCard } from './BoardDragContext';
import { cardOffsets, cardsInView, windowSlots, type WindowSlot } from './cardWindowLayout';
import type { BoardTask } from './taskRecords';

// Up to this many cards a column is drawn whole: cheap enough, and nothing to follow on scrolling.
const WHOLE_COLUMN_LIMIT = 50;
// A short card (one line of title, none of description): guessing low draws a few cards too many
// rather than leaving part of the view empty until they are measured.
const ESTIMATED_CARD_HEIGHT = 160;
export const CARD_GAP = 16;
// Cards drawn beyond each edge of the view, so that a quick scroll or a Tab to the next card finds it there.
const OVERSCAN = 2;
// The list's inset within its scrolling area.
const LIST_INSET = 4;

// Measured heights, by card record: a card keeps its height when dragged to another column, and
// an edited card, a new record, is measured afresh.
const measuredHeights = new WeakMap<BoardTask, number>();

export type Observe = (node: HTMLElement, task: BoardTask) => () => void;

export type CardWindowState = {
  slots: WindowSlot[];
  /** The sortable list's items: the drawn cards' ids, with a stand-in for each run not drawn. */
  items: string[];
  observe: Observe;
};

/** The window over a column's cards, or null for a column drawn whole. */
export function useCardWindow(tasks: BoardTask[], scroller: RefObject<HTMLElement | null>): CardWindowState | null {
  const windowed = tasks.length > WHOLE_COLUMN_LIMIT;
  const dragged = useDraggedCard();
  const [focused, setFocused] = useState<string | null>(null);
  // Until the column's area is measured, the window's height stands in for it: more than the area
  // ever is, so the first drawing needs no cards beyond it.
  const [view, setView] = useState(() => ({ top: 0, height: window.innerHeight, overscan: 0 }));
  const [measures, setMeasures] = useState(0);
  const observe = useCardMeasuring(setMeasures);

  const offsets = useMemo(
    () => cardOffsets(tasks.length, (index) => measuredHeights.get(tasks[index]), ESTIMATED_CARD_HEIGHT, CARD_GAP),
    // `measures` counts the heights recorded since, which the offsets read.
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [tasks, measures],
  );
  const range = cardsInView(offsets, view.top - LIST_INSET, view.height, view.overscan);
  const latest = useRef({ offsets, range });
  useEffect(() => {
    latest.current = { offsets, range };
  });

  useEffect(() => {
    const element = scroller.current;
    if (!windowed || !element) return;
    // A new view is kept only when it draws other cards, so scrolling within them draws nothing.
    const follow = () => {
      const next = { top: element.scrollTop, height: element.clientHeight, overscan: OVERSCAN };
      const { offsets: current, range: shown } = latest.current;
      const wanted = cardsInView(current, next.top - LIST_INSET, next.height, next.overscan);
      if (wanted.start !== shown.start || wanted.end !== shown.end) setView(next);
    };
    const onFocus = (event: FocusEvent) => setFocused(cardIdOf(event.target));
    // Focus moving to the next card keeps the one it leaves pinned until it arrives: the page may
    // draw between the two events, and must not drop the card about to take the focus.
    const onBlur = (event: FocusEvent) => {
      if (!(event.relatedTarget instanceof Node && element.contains(event.relatedTarget))) setFocused(null);
    };
    element.addEventListener('scroll', follow, { passive: true });
    element.addEventListener('focusin', onFocus);
    element.addEventListener('focusout', onBlur);
    // Also reports the area's first size, once it is laid out: reading it here would lay the page
    // out ahead of its frame. The cards that size adds are beyond the view, so they may wait.
    const resized = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(() => startTransition(follow));
    resized?.observe(element);
    return () => {
      element.removeEventListener('scroll', follow);
      element.removeEventListener('focusin', onFocus);
      element.removeEventListener('focusout', onBlur);
      resized?.disconnect();
    };
  }, [windowed, scroller]);

  const { start, end } = range;
  const slots = useMemo(() => {
    if (!windowed) return [];
    const pinned = [0, tasks.length - 1];
    if (dragged !== null) pinned.push(tasks.findIndex((task) => task.id === dragged));
    // The focused card's neighbours too: Tab and Shift+Tab then find the next card drawn, however
    // far behind the view still is.
    const at = focused === null ? -1 : tasks.findIndex((task) => task.id === focused);
    if (at >= 0) pinned.push(at - 1, at, at + 1);
    return windowSlots(offsets, { start, end }, pinned, CARD_GAP);
  }, [windowed, tasks, offsets, start, end, dragged, focused]);
  const items = useMemo(
    () => slots.map((slot) => ('card' in slot ? tasks[slot.card].id : runId(slot.from))),
    [slots, tasks],
  );
  return windowed ? { slots, items, observe } : null;
}

/** A stand-in id that no card has, for a run of cards not drawn. */
function runId(from: number): string {
  return `\u0000cards-from-${from}`;
}

function cardIdOf(target: EventTarget | null): string | null {
  return target instanceof HTMLElement ? (target.closest<HTMLElement>('[data-task-id]')?.dataset.taskId ?? null) : null;
}

/** An observer of drawn cards' heights, which records each new height and then counts the change once. */
function useCardMeasuring(setMeasures: Dispatch<SetStateAction<number>>): Observe {
  const [measuring] = useState(() => {
    const cards = new Map<Element, BoardTask>();
    const observer =
      typeof ResizeObserver === 'undefined'
        ? null
        : new ResizeObserver((entries) => {
            let anew = false;
            for (const entry of entries) {
              const task = cards.get(entry.target);
              const height = entry.borderBoxSize?.[0]?.blockSize ?? (entry.target as HTMLElement).offsetHeight;
              if (!task || height === 0 || measuredHeights.get(task) === height) continue;
              measuredHeights.set(task, height);
              anew = true;
            }
            // Heights move cards the window does not draw yet: the page stays responsive meanwhile.
            if (anew) startTransition(() => setMeasures((count) => count + 1));
          });
    return { cards, observer };
  });
  return useCallback<Observe>(
    (node, task) => {
      measuring.cards.set(node, task);
      measuring.observer?.observe(node);
      return () => {
        measuring.observer?.unobserve(node);
        measuring.cards.delete(node);
      };
    },
    [measuring],
  );
}
