import { afterEach, describe, expect, it, vi } from 'vitest';
import type { ChangeEvent } from '../../core/changes';
import { fakeService } from '../../testing/fakeFetch';
import { MERGE_MARKS } from './noteMerge';
import { NoteDocument, type ConflictChoice } from './noteDocument';
import { toNoteItem } from './noteItems';
import { storedNoteFake } from './storedNoteFake';

const BASE = 'intro\nmiddle\nend';
const MINE = 'intro\nmiddle, as typed here\nend';
const THEIRS = 'intro\nmiddle, as saved there\nend';

const changed = (revision: number, id = 'n1'): ChangeEvent => ({ kind: 'note', id, op: 'updated', revision });

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

/** The note stored at revision 1, open in a document, with the network faked at the transport. */
function openNote() {
  const stored = storedNoteFake({
    id: 'n1',
    title: 'Plan',
    content: BASE,
    collection_id: 'c1',
    is_pinned: false,
    created_at: '2025-03-05T12:00:00',
    revision: 1,
  });
  const service = fakeService(stored.routes());
  const document = new NoteDocument(toNoteItem(stored.note));
  const sent = (method: 'GET' | 'PUT') => service.requests.filter((r) => r.method === method);
  return { stored, document, sent };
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
