import { describe, expect, it } from 'vitest';
import { dragOver, placeOf, removeCard, replaceCard, searchBoard, targetColumn } from './boardEdits';
import type { BoardColumn, BoardTask } from './taskRecords';

const card = (id: string, title = id, description = ''): BoardTask => ({
  id,
  title,
  description,
  category: 'GENERAL',
  priority: 'medium',
  progress: 0,
  revision: 1,
});

const board: BoardColumn[] = [
  { id: 'deck', title: 'On Deck', tasks: [card('a'), card('b')], revision: 1 },
  { id: 'doing', title: 'In Progress', tasks: [card('c'), card('d'), card('column-x')], revision: 1 },
  // A column whose id looks like a card id must not be confused with one.
  { id: 'x', title: 'Done', tasks: [], revision: 1 },
];

const ids = (columns: BoardColumn[]) => columns.map((c) => c.tasks.map((t) => t.id).join(','));

describe('the drop rule', () => {
  it.each([
    ['column-doing', 'doing'],
    ['column-x', 'x'],
    ['d', 'doing'],
    ['a', 'deck'],
    // No such column after the prefix: the card of that id decides.
    ['column-nowhere', undefined],
    ['nothing', undefined],
  ])('target %s resolves to column %s', (target, column) => {
    expect(targetColumn(board, target)?.id).toBe(column);
  });

  it('appends a card dragged over another column at its end, whichever card it passed over', () => {
    const after = dragOver(board, 'a', 'c');
    expect(ids(after)).toEqual(['b', 'c,d,column-x,a', '']);
    expect(placeOf(after, 'a')).toEqual({ column_id: 'doing', position: 3 });
  });

  it.each([
    ['its own column', 'column-deck'],
    ['a card of its own column', 'b'],
    ['no target', null],
    ['an unknown target', 'ghost'],
  ])('leaves the board as it was over %s', (_, target) => {
    expect(dragOver(board, 'a', target)).toBe(board);
    expect(placeOf(board, 'a')).toEqual({ column_id: 'deck', position: 0 });
  });

  it('drops into an empty column', () => {
    expect(ids(dragOver(board, 'd', 'column-x'))).toEqual(['a,b', 'c,column-x', 'd']);
  });
});

it('search keeps every column and matches title or description, case aside', () => {
  const cards: BoardColumn[] = [
    {
      id: '1',
      title: 'One',
      tasks: [card('p', 'Fix API'), card('q', 'Other', 'calls the api'), card('r', 'None')],
      revision: 1,
    },
    { id: '2', title: 'Two', tasks: [card('s', 'Nothing')], revision: 1 },
  ];
  expect(ids(searchBoard(cards, 'aPi'))).toEqual(['p,q', '']);
  expect(searchBoard(cards, '')).toBe(cards);
});

describe('editing a card', () => {
  it.each([
    ['replacing', (columns: BoardColumn[]) => replaceCard(columns, card('c', 'Renamed')), ['a,b', 'c,d,column-x', '']],
    ['removing', (columns: BoardColumn[]) => removeCard(columns, 'c'), ['a,b', 'd,column-x', '']],
  ])('%s it changes its column alone; the others stay the same records', (_, edit, after) => {
    const edited = edit(board);
    expect(ids(edited)).toEqual(after);
    expect(edited.map((column, index) => column === board[index])).toEqual([true, false, true]);
  });

  it('replaces the card as a whole', () => {
    expect(replaceCard(board, card('c', 'Renamed'))[1].tasks[0].title).toBe('Renamed');
  });
});
