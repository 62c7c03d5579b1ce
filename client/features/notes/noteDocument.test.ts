import { afterEach, describe, expect, it, vi } from 'vitest';
import type { ChangeEvent } from '../../core/changes';
import { fakeService, jsonResponse, type Route } from '../../testing/fakeFetch';
import { MERGE_MARKS } from './noteMerge';
import { NoteDocument, type ConflictChoice } from './noteDocument';
import { toNoteItem } from './noteItems';
import { madeNoteFake, storedNoteFake } from './storedNoteFake';

const BASE = 'intro\nmiddle\nend';
const MINE = 'intro\nmiddle, as typed here\nend';
const THEIRS = 'intro\nmiddle, as saved there\nend';
/** Typed here away from the line THEIRS changed, and the two joined. */
const APART = 'intro\nmiddle\nend\ntyped here';
const JOINED = 'intro\nmiddle, as saved there\nend\ntyped here';

const changed = (revision: number, id = 'n1'): ChangeEvent => ({ kind: 'note', id, op: 'updated', revision });
const deleted = (id = 'n1'): ChangeEvent => ({ kind: 'note', id, op: 'deleted', revision: 1 });

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

/**
 * The note stored at revision 1, open in a document, with the network faked at the transport; a note
 * made from it is n9. `routes` answer in place of the fakes'.
 */
function openNote(routes: Record<string, Route> = {}) {
  const stored = storedNoteFake({
    id: 'n1',
    title: 'Plan',
    content: BASE,
    collection_id: 'c1',
    is_pinned: false,
    created_at: '2025-03-05T12:00:00',
    revision: 1,
  });
  const made = madeNoteFake('n9');
  const service = fakeService({ ...stored.routes(), ...made.routes(), ...routes });
  const document = new NoteDocument(toNoteItem(stored.note));
  const sent = (method: 'GET' | 'PUT' | 'POST', id = 'n1') =>
    service.requests.filter((r) => r.method === method && r.url.endsWith(method === 'POST' ? '/notes' : `/${id}`));
  return { stored, made, document, sent };
}

/** Unsaved text here and another text saved there, both from the same copy, and the dialog's state. */
async function collide(from: 'event' | '412') {
  const opened = openNote();
  const { stored, document } = opened;
  document.body.setText(MINE);
  stored.write({ content: THEIRS });
  if (from === 'event') document.remoteChanged(changed(2));
  else await document.save();
  await vi.waitFor(() => expect(document.snapshot().conflict).not.toBeNull());
  return opened;
}

describe('saving', () => {
  it('names the base revision in If-Match, and moves the base to the answer', async () => {
    const { stored, document, sent } = openNote();
    document.body.setText('first');
    await document.save();
    document.setTitle('Plan B');
    await document.save();
    expect(sent('PUT').map((r) => r.headers['If-Match'])).toEqual(['"1"', '"2"']);
    expect(stored.note).toMatchObject({ title: 'Plan B', content: 'first', collection_id: 'c1', revision: 3 });
    expect(document.snapshot()).toMatchObject({ saveState: 'saved', conflict: null, edited: 'Just now' });
  });

  it('sends nothing when the text is what the service holds', async () => {
    const { document, sent } = openNote();
    await document.save();
    expect(sent('PUT')).toHaveLength(0);
  });

  it('sends the last save as the page goes with the base revision, and none while a choice waits', async () => {
    const { document, sent } = openNote();
    document.body.setText('typed');
    expect(document.leave()).toBe(true);
    expect(sent('PUT')[0].headers['If-Match']).toBe('"1"');

    const { document: torn } = await collide('event');
    expect(torn.leave()).toBe(false);
  });
});

describe('changes from elsewhere', () => {
  it('are followed at once by a note with no unsaved edits; ones not newer are not read', async () => {
    const { stored, document, sent } = openNote();
    stored.write({ title: 'Plan from there', content: THEIRS });
    document.remoteChanged(changed(2));
    await vi.waitFor(() => expect(document.body.text()).toBe(THEIRS));
    expect(document.snapshot()).toMatchObject({ title: 'Plan from there', conflict: null });

    document.remoteChanged(changed(2));
    document.remoteChanged(changed(7, 'another note'));
    document.body.setText('after');
    await document.save();
    expect(sent('GET')).toHaveLength(1);
    expect(sent('PUT')[0].headers['If-Match']).toBe('"2"');
  });

  it("are no news when they are this window's own save coming back", async () => {
    const { document, sent } = openNote();
    document.body.setText(MINE);
    const saving = document.save();
    document.remoteChanged(changed(2));
    await saving;
    await document.idle();
    expect(sent('GET')).toHaveLength(0);
    expect(document.snapshot().conflict).toBeNull();
  });

  it.each(['event', '412'] as const)(
    'told by %s while edits are unsaved, wait for a choice, and nothing is saved meanwhile',
    async (from) => {
      const { stored, document, sent } = await collide(from);
      expect(document.snapshot()).toMatchObject({ conflict: { revision: 2, content: THEIRS }, saveState: 'failed' });
      expect(document.unsaved()).toBe(true);
      const puts = sent('PUT').length;
      await document.save();
      expect(sent('PUT')).toHaveLength(puts);
      expect(stored.note.content).toBe(THEIRS);
      expect(document.body.text()).toBe(MINE);
    },
  );

  it('need no choice when the other device saved what was typed here', async () => {
    const { stored, document } = openNote();
    document.body.setText(MINE);
    stored.write({ content: MINE });
    document.remoteChanged(changed(2));
    await vi.waitFor(() => expect(document.unsaved()).toBe(false));
    expect(document.snapshot().conflict).toBeNull();
    expect(await document.save()).toBeUndefined();
  });
});

describe('the choice', () => {
  const merged = ['intro', MERGE_MARKS.mine, 'middle, as typed here', MERGE_MARKS.theirs, 'middle, as saved there'];
  it.each<[ConflictChoice, string, boolean]>([
    ['both', [...merged, MERGE_MARKS.end, 'end'].join('\n'), true],
    ['mine', MINE, true],
    ['theirs', THEIRS, false],
  ])('%s leaves the text "%s" here and on the service', async (choice, text, saves) => {
    const { stored, document, sent } = await collide('event');
    const puts = sent('PUT').length;
    document.choose(choice);
    await document.idle();
    expect(document.body.text()).toBe(text);
    expect(stored.note.content).toBe(text);
    expect(document.snapshot()).toMatchObject({ conflict: null, saveState: 'saved' });
    const after = sent('PUT').slice(puts);
    expect(after.map((r) => r.headers['If-Match'])).toEqual(saves ? ['"2"'] : []);
  });

  it('is made as "Keep both" when the editor has gone before the collision shows', async () => {
    const { stored, document } = openNote();
    document.body.setText(MINE);
    stored.write({ content: THEIRS });
    document.setSeen(false);
    await document.save();
    await document.idle();
    expect(stored.note.content).toContain(`${MERGE_MARKS.mine}\nmiddle, as typed here\n${MERGE_MARKS.theirs}`);
  });
});

describe('opening', () => {
  it.each<[string, string | null, string, boolean]>([
    ['with nothing typed shows the stored copy', null, THEIRS, false],
    ['joins lines typed before the stored copy came, and saves them over it without asking', APART, JOINED, false],
    ['asks when the lines typed before the stored copy came collide with it', MINE, MINE, true],
  ])('a note changed elsewhere since the library read it %s', async (_name, typed, text, collides) => {
    const { stored, document, sent } = openNote();
    stored.write({ content: THEIRS });
    const opening = document.open();
    if (typed !== null) document.body.setText(typed);
    // Asked for before the stored copy has come: the save waits for it.
    await document.save();
    await opening;
    expect(document.body.text()).toBe(text);
    expect(document.snapshot().conflict?.content ?? null).toBe(collides ? THEIRS : null);
    expect(sent('PUT').map((r) => r.headers['If-Match'])).toEqual(typed !== null && !collides ? ['"2"'] : []);
    expect(stored.note.content).toBe(collides ? THEIRS : text);
  });
});

describe('deleted elsewhere', () => {
  /** The note deleted on another device, learnt `from` the stream, a save or the read as it opens. */
  async function deleteElsewhere(from: 'stream' | 'save' | 'read', typed: string | null) {
    const opened = openNote();
    const { stored, document } = opened;
    if (typed !== null) document.body.setText(typed);
    stored.remove();
    if (from === 'stream') document.remoteChanged(deleted());
    else if (from === 'save') await document.save();
    else await document.open();
    await vi.waitFor(() => expect(document.snapshot().deleted).not.toBeNull());
    return opened;
  }

  it.each([
    ['the stream', 'edits unsaved', 'ask', 'stream', MINE],
    ['a save', 'edits unsaved', 'ask', 'save', MINE],
    ['the read as it opens', 'edits unsaved', 'ask', 'read', MINE],
    ['the stream', 'nothing unsaved', 'gone', 'stream', null],
    ['the read as it opens', 'nothing unsaved', 'gone', 'read', null],
  ] as const)('told by %s with %s, is "%s"', async (_how, _what, outcome, from, typed) => {
    const { document, sent } = await deleteElsewhere(from, typed);
    const asking = outcome === 'ask';
    expect(document.snapshot()).toMatchObject({ deleted: outcome, saveState: asking ? 'failed' : 'saved' });
    expect(document.unsaved()).toBe(asking);
    expect(document.leave()).toBe(!asking);
    const puts = sent('PUT').length;
    document.body.setText('typed after');
    await document.save();
    expect(sent('PUT')).toHaveLength(puts);
    expect(sent('POST')).toHaveLength(0);
  });

  it('is not what a refused save means while the note can still be read', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const { document, sent } = openNote({
      'PUT /api/notes/n1': () => jsonResponse(404, { detail: 'Collection not found' }),
    });
    document.body.setText(MINE);
    await document.save();
    expect(document.snapshot()).toMatchObject({ deleted: null, saveState: 'failed', conflict: null });
    expect(sent('GET')).toHaveLength(1);
  });

  it('kept as a new note, goes on with that note: its id and revision become the base', async () => {
    const { document, made, sent } = await deleteElsewhere('stream', MINE);
    const saved: string[] = [];
    document.onSaved((item) => saved.push(item.id));
    expect(await document.keepAsNew()).toBe(true);
    expect(JSON.parse(sent('POST')[0].body!)).toEqual({
      title: 'Plan',
      content: MINE,
      collection_id: 'c1',
      is_pinned: false,
    });
    expect(document.snapshot()).toMatchObject({
      deleted: null,
      saveState: 'saved',
      base: { revision: 1, content: MINE },
    });
    expect(document.note().id).toBe('n9');
    expect(saved).toEqual(['n9']);

    document.remoteChanged(deleted('n1'));
    document.body.setText(`${MINE}\nmore`);
    await document.save();
    expect(sent('PUT', 'n9').map((r) => r.headers['If-Match'])).toEqual(['"1"']);
    expect(made.note).toMatchObject({ content: `${MINE}\nmore`, revision: 2 });
    expect(sent('PUT', 'n1')).toHaveLength(0);
    expect(document.snapshot().deleted).toBeNull();
  });

  it('waits for another choice when the new note could not be made', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const { document, made } = await deleteElsewhere('stream', MINE);
    const post = made.routes()['POST /api/notes'];
    const answers = [() => jsonResponse(500, { detail: 'down' }), post];
    fakeService({ ...made.routes(), 'POST /api/notes': (request) => answers.shift()!(request) });
    expect(await document.keepAsNew()).toBe(false);
    expect(document.snapshot().deleted).toBe('ask');
    expect(await document.keepAsNew()).toBe(true);
    expect(made.note.content).toBe(MINE);
  });

  it.each([
    ['discarded, makes nothing, even once the editor has gone', false],
    ['left with nobody to choose, is kept as a new note', true],
  ])('with unsaved edits and %s', async (_name, kept) => {
    const { document, made } = await deleteElsewhere('stream', MINE);
    if (!kept) document.discard();
    document.setSeen(false);
    if (kept) await vi.waitFor(() => expect(made.note.content).toBe(MINE));
    else expect(await document.keepAsNew()).toBe(false);
    expect(document.snapshot().deleted).toBe(kept ? null : 'discarded');
    expect(made.missing).toBe(!kept);
  });

  it('is no news when this window deleted the note itself', async () => {
    const { document } = openNote();
    document.body.setText(MINE);
    await document.close();
    document.remoteChanged(deleted());
    expect(document.snapshot().deleted).toBeNull();
  });
});
