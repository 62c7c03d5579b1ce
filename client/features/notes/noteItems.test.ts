import { afterEach, describe, expect, it, vi } from 'vitest';
import { fakeFetch, jsonResponse } from '../../testing/fakeFetch';
import { createdNoteItem, filterNotes, libraryTitle, toCollectionItems, toNoteItem, updateBody } from './noteItems';
import type { Note, NoteItem } from './noteRecords';
import { normaliseNotes, notesService } from './notesService';

const note = (id: string, extra: Partial<Note> = {}): Note => ({
  id,
  title: `Title ${id}`,
  content: 'body',
  is_pinned: false,
  created_at: '2025-03-05T12:00:00',
  ...extra,
});

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe('notes to items', () => {
  it.each([
    ['plain', {}, { type: 'Note', collection: 'all', date: '3/5/2025' }],
    ['pinned', { is_pinned: true }, { type: 'Pinned' }],
    ['null collection', { collection_id: null }, { collection: 'all' }],
    ['empty collection', { collection_id: '' }, { collection: 'all' }],
    ['in a collection', { collection_id: 'c1' }, { collection: 'c1' }],
    ['unreadable date', { created_at: 'soon' }, { date: '' }],
  ])('%s', (_name, extra, expected) => {
    expect(toNoteItem(note('n', extra))).toMatchObject({ id: 'n', status: 'published', ...expected });
  });

  it('marks a created note as a draft of just now', () => {
    expect(createdNoteItem(note('n', { collection_id: 'c1' }))).toMatchObject({
      type: 'Draft',
      date: 'Just now',
      status: 'draft',
      collection: 'c1',
    });
  });

  it('counts only exact collection matches and falls back to the folder glyph for a missing or undrawable icon', () => {
    const notes = [
      note('1', { collection_id: 'a' }),
      note('2', { collection_id: 'a' }),
      note('3'),
      note('4', { collection_id: 'b' }),
    ];
    expect(
      toCollectionItems(
        [
          { id: 'a', name: 'A' },
          { id: 'b', name: 'B', icon: '' },
          { id: 'c', name: 'C', icon: 'star' },
          { id: 'd', name: 'D', icon: 'not_a_drawn_glyph' },
        ],
        notes,
      ),
    ).toEqual([
      { id: 'a', name: 'A', icon: 'folder', count: 2 },
      { id: 'b', name: 'B', icon: 'folder', count: 1 },
      { id: 'c', name: 'C', icon: 'star', count: 0 },
      { id: 'd', name: 'D', icon: 'folder', count: 0 },
    ]);
  });

  it.each([
    ['all', { title: 't', content: 'c' }],
    ['c1', { title: 't', content: 'c', collection_id: 'c1' }],
  ])('sends collection %s as %j', (collection, body) => {
    const item = { ...toNoteItem(note('n')), title: 't', content: 'c', collection };
    expect(updateBody(item)).toEqual(body);
  });
});

describe('filter', () => {
  const items: NoteItem[] = [
    { ...toNoteItem(note('1')), title: 'meeting notes', collection: 'work' },
    { ...toNoteItem(note('2')), title: 'Shopping', collection: 'all' },
    { ...toNoteItem(note('3')), title: 'Team Meeting', collection: 'home' },
  ];
  it.each([
    ['', 'all', ['1', '2', '3']],
    ['MEETING', 'all', ['1', '3']],
    ['meeting', 'work', ['1']],
    [' meeting', 'all', ['3']],
    ['', 'home', ['3']],
    ['', 'gone', []],
  ])('search %j in %s', (search, collection, ids) => {
    expect(filterNotes(items, search, collection).map((n) => n.id)).toEqual(ids);
  });

  it.each([
    ['all', 'All Notes'],
    ['w', 'Work'],
    ['gone', 'All Notes'],
  ])('titles %s as %s', (selected, title) => {
    expect(libraryTitle([{ id: 'w', name: 'Work', icon: 'folder', count: 0 }], selected)).toBe(title);
  });
});

describe('notes service', () => {
  it.each([
    ['an array', [note('1')], ['1'], 0],
    ['items', { items: [note('1')] }, ['1'], 0],
    ['notes', { notes: [note('2')] }, ['2'], 0],
    ['items not a list, notes a list', { items: 3, notes: [note('2')] }, ['2'], 0],
    ['an object with neither', { other: [] }, [], 1],
    ['null', null, [], 0],
    ['a text', 'x', [], 0],
  ])('normalises %s', (_name, answer, ids, warnings) => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => undefined);
    expect(normaliseNotes(answer).map((n) => n.id)).toEqual(ids);
    expect(warn).toHaveBeenCalledTimes(warnings);
  });

  it.each([
    [{}, '/api/notes'],
    [{ search: '' }, '/api/notes'],
    [{ skip: 0 }, '/api/notes?skip=0'],
    [{ limit: 5, search: 'a b', collection_id: 'c' }, '/api/notes?collection_id=c&search=a+b&limit=5'],
  ])('lists with %j at %s', async (query, path) => {
    const { requests } = fakeFetch(() => jsonResponse(200, []));
    await notesService.getNotes(query);
    expect(new URL(requests[0].url).pathname + new URL(requests[0].url).search).toBe(path);
  });
});
