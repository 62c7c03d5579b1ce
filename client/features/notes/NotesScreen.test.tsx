import { act, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import {
  chunkedResponse,
  deferred,
  fakeService,
  jsonResponse,
  textResponse,
  type Route,
} from '../../testing/fakeFetch';
import { emitChange } from '../../testing/fakeChangeStream';
import { renderApp, reply, sentBodies } from '../../testing/renderApp';
import { line, token } from '../../testing/streamProbe';
import type { Note } from './noteRecords';
import { madeNoteFake, storedNoteFake } from './storedNoteFake';

const ui = userEvent.setup({ delay: null });

const user = { id: 'u1', email: 'a@example.com', full_name: 'A', profile_picture_url: null, created_at: '' };
const note = (id: string, title: string, collection_id: string | null = null) => ({
  id,
  title,
  content: `content of ${title}`,
  collection_id,
  is_pinned: false,
  created_at: '2025-03-05T12:00:00',
});

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

const LISTED = [note('n1', 'Plan', 'c1'), note('n2', 'Diary')];

/** The notes screen at `path`, on a service listing `listed`, each of which also answers a read of its own. */
function showNotes(path: string, routes: Record<string, Route> = {}, listed: Note[] = LISTED) {
  const service = fakeService({
    'GET /api/auth/me': reply(user),
    'GET /api/notes/collections': reply([{ id: 'c1', name: 'Work' }]),
    'GET /api/notes': reply(listed),
    ...Object.fromEntries(listed.map((n) => [`GET /api/notes/${n.id}`, reply(n)])),
    'PUT /api/notes/n1': reply({}),
    ...routes,
  });
  renderApp({ path, token: 'tok' });
  return service;
}

describe('NotesScreen', () => {
  it('shows the empty library after a failed first load', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    showNotes('/notes', { 'GET /api/notes': reply({ detail: 'down' }, 500) });
    expect(await screen.findByText('No notes found')).toBeInTheDocument();
    expect(screen.getByText('0 documents')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: /Create New Document/ })).toBeInTheDocument();
  });

  it('creates a note in the selected collection and opens it as a draft', async () => {
    const service = showNotes('/notes', {
      'POST /api/notes': reply({ ...note('n9', 'Untitled Document', 'c1'), content: 'Start writing...' }),
    });
    await ui.click((await screen.findAllByRole('button', { name: /Work/ }))[0]);
    expect(screen.getByText('1 document')).toBeInTheDocument();
    await ui.click(screen.getByRole('button', { name: 'Quick Add' }));
    expect(await screen.findByLabelText('Note content')).toHaveTextContent('Start writing...');
    expect(screen.getByText(/draft • Last edited Just now/i)).toBeInTheDocument();
    expect(sentBodies(service.requests, 'POST /api/notes')).toEqual([
      { title: 'Untitled Document', content: 'Start writing...', collection_id: 'c1', is_pinned: false },
    ]);
  });

  it.each([
    ['/notes?note=n1', 'editor'],
    ['/notes?note=unknown', 'library'],
  ])('%s opens the %s', async (path, shown) => {
    showNotes(path);
    if (shown === 'editor') expect(await screen.findByLabelText('Title')).toHaveValue('Plan');
    else expect(await screen.findByText('2 documents')).toBeInTheDocument();
  });

  it('saves a second after typing stops, shows "Not saved" on failure and saves again on retry', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    let fail = true;
    const service = showNotes('/notes?note=n1', {
      'PUT /api/notes/n1': () => (fail ? jsonResponse(500, { detail: 'down' }) : jsonResponse(200, {})),
    });
    await ui.type(await screen.findByLabelText('Note content'), '{Control>}{End}{/Control}!');
    expect(await screen.findByText('Not saved', {}, { timeout: 3000 })).toBeInTheDocument();
    fail = false;
    await ui.click(screen.getByRole('button', { name: 'Retry' }));
    await waitFor(() => expect(screen.getByText('Saved', { exact: true })).toBeInTheDocument());
    expect(sentBodies(service.requests, 'PUT /api/notes/n1').at(-1)).toEqual({
      title: 'Plan',
      content: 'content of Plan!',
      collection_id: 'c1',
    });
    // The wait for typing to pause is real time, on a machine that may be busy.
  }, 15000);

  it('in split mode bolds a keyboard selection with Ctrl+B; the preview and the word count follow', async () => {
    const service = showNotes('/notes?note=n1');
    const saved = { content: 'content of **Plan** too' };
    await ui.click(await screen.findByRole('button', { name: 'Split' }));
    const body = screen.getByLabelText('Note content');
    await ui.type(body, '{Control>}{End}{/Control}{Shift>}{ArrowLeft}{ArrowLeft}{ArrowLeft}{ArrowLeft}{/Shift}');
    await ui.keyboard('{Control>}b{/Control}{End} too');
    expect(body).toHaveTextContent('content of **Plan** too');
    const preview = screen.getByTestId('note-preview');
    // The preview follows once typing pauses, passing through the states in between (each drawn
    // afresh), so wait for the last one before looking inside it.
    await waitFor(() => expect(preview).toHaveTextContent('content of Plan too'), { timeout: 10000 });
    expect(within(preview).getByText('Plan', { selector: 'strong' })).toBeInTheDocument();
    expect(screen.getByText(/^4 Words/)).toBeInTheDocument();
    // The change is saved once typing pauses, formatting included.
    await waitFor(() => expect(sentBodies(service.requests, 'PUT /api/notes/n1').at(-1)).toMatchObject(saved), {
      timeout: 3000,
    });
  });

  /** Note n1 reading `content`, open in the editor, with an assistant answering `answer` to every request. */
  async function assistOn(content: string, answer: string) {
    const service = showNotes(
      '/notes?note=n1',
      { 'POST /api/notes/ai/assist?stream=true': () => chunkedResponse([token(answer), 'data: [DONE]\n']).response },
      [{ ...note('n1', 'Plan', 'c1'), content }],
    );
    const body = await screen.findByLabelText('Note content');
    const panel = screen.getByRole('complementary', { name: 'Wexly Copilot' });
    const asked = () => sentBodies(service.requests, 'POST /api/notes/ai/assist');
    return { body, panel, asked };
  }

  const selectLast = (chars: number) => `{Control>}{End}{/Control}{Shift>}${'{ArrowLeft}'.repeat(chars)}{/Shift}`;

  it('puts the answer in place of the selected occurrence of the held text, literally', async () => {
    const { body, panel, asked } = await assistOn('cat and cat', '$& dog');
    await ui.type(body, selectLast(3));
    await ui.click(await screen.findByRole('button', { name: /AI Refine/ }));
    await ui.click(await within(panel).findByRole('button', { name: 'Replace' }));
    expect(body).toHaveTextContent('cat and $& dog');
    expect(within(panel).queryByTestId('held-selection')).toBeNull();
    expect(asked()[0]).toEqual({ action: 'rewrite', content: 'Title: Plan\n\ncat and cat', selected_text: 'cat' });
  });

  it('puts the answer at the caret when the selection it was asked about was typed over, keeping the note', async () => {
    const { body, panel } = await assistOn('apples and pears', 'Pears.');
    await ui.type(body, selectLast(5));
    await ui.click(await screen.findByRole('button', { name: /AI Refine/ }));
    const replace = await within(panel).findByRole('button', { name: 'Replace' });
    await ui.keyboard('plums ');
    expect(within(panel).queryByTestId('held-selection')).toBeNull();
    await ui.click(replace);
    expect(body).toHaveTextContent('apples and plums Pears.');
  });

  it('drops a held selection once its text is typed over: the actions then work on the whole note', async () => {
    const { body, panel, asked } = await assistOn('Start writing...', 'Done.');
    await ui.type(body, '{Control>}a{/Control}');
    expect(within(panel).getByTestId('held-selection')).toHaveTextContent('Start writing...');
    await ui.keyboard('Buy milk and call Sam');
    expect(within(panel).queryByTestId('held-selection')).toBeNull();

    await ui.click(within(panel).getByRole('button', { name: 'Summarize' }));
    await within(panel).findByTestId('assist-result');
    expect(within(panel).queryByRole('button', { name: 'Replace' })).toBeNull();
    await ui.click(within(panel).getByRole('button', { name: 'Extract Action Items' }));
    const whole = 'Title: Plan\n\nBuy milk and call Sam';
    await waitFor(() => expect(asked()).toHaveLength(2));
    expect(asked()).toEqual([
      { action: 'summarize', content: whole },
      { action: 'extract_actions', content: whole },
    ]);
    expect(body).toHaveTextContent('Buy milk and call Sam');
  });

  it('creates one task per action item in the first column, with progress and a message', async () => {
    const service = showNotes('/notes?note=n1', {
      'POST /api/notes/ai/assist?stream=true': () =>
        chunkedResponse([
          line({
            type: 'ui',
            component: 'action_items',
            data: [{ text: 'A', priority: 'high' }, { text: 'B' }, { text: 'C' }],
          }),
          'data: [DONE]\n',
        ]).response,
      'GET /api/tasks/columns': reply([
        { id: 'k1', name: 'To Do', position: 0 },
        { id: 'k2', name: 'Done', position: 1 },
      ]),
      'POST /api/tasks': reply({}),
    });
    await ui.click(await screen.findByRole('button', { name: 'Extract Action Items' }));
    await ui.click(await screen.findByRole('button', { name: 'Create as Tasks' }));
    expect(await screen.findByText('Created 3 tasks in "To Do"!')).toBeInTheDocument();
    expect(sentBodies(service.requests, 'POST /api/tasks')).toEqual(
      ['A', 'B', 'C'].map((title, i) => ({
        title,
        description: 'Created from note: Plan',
        column_id: 'k1',
        priority: i === 0 ? 'high' : 'medium',
        status: 'pending',
        position: 0,
      })),
    );
    expect(screen.queryByText('Action Items (3)')).toBeNull();
  });

  it('follows a change from another device at once, and with unsaved edits asks in a dialog; "Keep both" keeps both', async () => {
    const stored = storedNoteFake({
      ...note('n1', 'Plan', 'c1'),
      content: 'first line\nmiddle\nlast line',
      revision: 1,
    });
    const service = showNotes('/notes?note=n1', {
      'GET /api/notes': () => jsonResponse(200, [stored.note]),
      ...stored.routes(),
    });
    const body = await screen.findByLabelText('Note content');
    stored.write({ content: 'first line\nmiddle\nlast line, from there' });
    act(() => emitChange({ kind: 'note', id: 'n1', op: 'updated', revision: 2 }));
    await waitFor(() => expect(body).toHaveTextContent('last line, from there'));
    expect(screen.queryByRole('dialog')).toBeNull();

    stored.write({ content: 'first line, there again\nmiddle\nlast line, from there' });
    await ui.type(body, '{Control>}{End}{/Control} and here');
    act(() => emitChange({ kind: 'note', id: 'n1', op: 'updated', revision: 3 }));
    const dialog = await screen.findByRole('dialog', { name: 'This note was changed on another device' });
    expect(within(dialog).getByRole('button', { name: 'Keep both' })).toHaveFocus();
    expect(within(dialog).getByRole('button', { name: 'Keep mine' })).toBeInTheDocument();
    expect(within(dialog).getByRole('button', { name: 'Take theirs' })).toBeInTheDocument();

    await ui.click(within(dialog).getByRole('button', { name: 'Keep both' }));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(body).toHaveFocus();
    const both = 'first line, there again\nmiddle\nlast line, from there and here';
    await waitFor(() => expect(stored.note.content).toBe(both));
    expect(body).toHaveTextContent(both.replaceAll('\n', ''));
    const put = service.requests.filter((r) => r.method === 'PUT').at(-1)!;
    expect(put.headers['If-Match']).toBe('"3"');
  });

  it('shows notes and collections changed elsewhere in place, keeping the cards and an open dialog', async () => {
    const notes = [note('n1', 'Plan', 'c1'), note('n2', 'Diary')].map((n) => ({ ...n, revision: 1 }));
    const collections = [{ id: 'c1', name: 'Work', revision: 1 }];
    let reread: ReturnType<typeof deferred<void>> | null = null;
    const service = showNotes('/notes', {
      'GET /api/notes': async () => {
        await reread?.promise;
        return jsonResponse(200, notes);
      },
      'GET /api/notes/collections': () => jsonResponse(200, collections),
    });
    await ui.click(await screen.findByRole('button', { name: /New collection/i }));
    const field = screen.getByLabelText('Collection name');
    await ui.type(field, 'Ideas');
    const card = screen.getByRole('button', { name: /Diary/ });

    reread = deferred<void>();
    notes.push({ ...note('n3', 'Made elsewhere'), revision: 1 });
    collections[0] = { id: 'c1', name: 'Work things', revision: 2 };
    const reads = () => service.requests.filter((r) => new URL(r.url).pathname === '/api/notes').length;
    const before = reads();
    act(() => {
      emitChange({ kind: 'note', id: 'n3', op: 'created', revision: 1 });
      emitChange({ kind: 'collection', id: 'c1', op: 'updated', revision: 2 });
      emitChange({ kind: 'note', id: 'n1', op: 'updated', revision: 1 });
    });
    // One read for the burst; while it is under way the library stays as it was.
    await waitFor(() => expect(reads()).toBe(before + 1));
    expect(screen.getByRole('button', { name: /Diary/ })).toBe(card);
    await act(async () => reread!.resolve());

    expect(await screen.findByText('3 documents')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: /Made elsewhere/ })).toBeInTheDocument();
    expect(screen.getAllByRole('button', { name: /Work things/ }).length).toBeGreaterThan(0);
    expect(reads()).toBe(before + 1);
    // The same elements: nothing was drawn anew, so the dialog, its text and the scroll stay.
    expect(screen.getByLabelText('Collection name')).toBe(field);
    expect(field).toHaveValue('Ideas');
    expect(screen.getByRole('button', { name: /Diary/ })).toBe(card);
  });

  it('opens a note changed elsewhere on its stored copy, joining what was typed before that came without asking', async () => {
    const stored = storedNoteFake({
      ...note('n1', 'Plan', 'c1'),
      content: 'first line\nmiddle\nlast line',
      revision: 1,
    });
    const listed = { ...stored.note };
    stored.write({ content: 'first line, from there\nmiddle\nlast line' });
    const read = deferred<void>();
    const service = showNotes(
      '/notes?note=n1',
      {
        ...stored.routes(),
        'GET /api/notes/n1': async (request) => {
          await read.promise;
          return stored.routes()['GET /api/notes/n1'](request);
        },
      },
      [listed],
    );
    const body = await screen.findByLabelText('Note content');
    await ui.type(body, '{Control>}{End}{/Control} and here');
    await ui.keyboard('{Control>}s{/Control}');
    expect(body).toHaveTextContent('first linemiddlelast line and here');
    await act(async () => read.resolve());

    const joined = 'first line, from there\nmiddle\nlast line and here';
    await waitFor(() => expect(stored.note.content).toBe(joined));
    expect(body).toHaveTextContent(joined.replaceAll('\n', ''));
    expect(screen.queryByRole('dialog')).toBeNull();
    const puts = service.requests.filter((r) => r.method === 'PUT');
    expect(puts.map((r) => r.headers['If-Match'])).toEqual(['"2"']);
  });

  /** Note n1 open in the editor, stored as another device sees it, and the note made from it should it be kept. */
  async function editStoredNote() {
    const stored = storedNoteFake({ ...note('n1', 'Plan', 'c1'), revision: 1 });
    const made = madeNoteFake('n9');
    const listing = () => [stored, made].filter((fake) => !fake.missing).map((fake) => fake.note);
    const service = showNotes('/notes?note=n1', {
      'GET /api/notes': () => jsonResponse(200, listing()),
      ...stored.routes(),
      ...made.routes(),
    });
    const puts = (id: string) => service.requests.filter((r) => r.method === 'PUT' && r.url.endsWith(`/${id}`));
    return { stored, made, puts, body: await screen.findByLabelText('Note content') };
  }

  const deletedEvent = { kind: 'note', id: 'n1', op: 'deleted', revision: 1 } as const;
  const DELETED = 'This note was deleted on another device';

  it.each(['the stream', 'a save'])(
    'asks when a note with unsaved edits was deleted elsewhere, told by %s; "Keep as a new note" goes on in a new note',
    async (from) => {
      const { stored, made, puts, body } = await editStoredNote();
      await ui.type(body, '{Control>}{End}{/Control} kept');
      stored.remove();
      if (from === 'the stream') act(() => emitChange(deletedEvent));
      else await ui.keyboard('{Control>}s{/Control}');

      const dialog = await screen.findByRole('dialog', { name: DELETED });
      const keep = within(dialog).getByRole('button', { name: 'Keep as a new note' });
      expect(keep).toHaveFocus();
      expect(within(dialog).getByRole('button', { name: 'Discard' })).toBeInTheDocument();
      expect(screen.getByText('Not saved')).toBeInTheDocument();

      await ui.click(keep);
      await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
      expect(body).toHaveFocus();
      expect(made.note).toMatchObject({ title: 'Plan', content: 'content of Plan kept', collection_id: 'c1' });
      expect(screen.getByText('Saved', { exact: true })).toBeInTheDocument();

      await ui.keyboard(' and more{Control>}s{/Control}');
      await waitFor(() => expect(made.note.content).toBe('content of Plan kept and more'));
      expect(puts('n9').map((r) => r.headers['If-Match'])).toEqual(['"1"']);
      expect(puts('n1')).toHaveLength(from === 'a save' ? 1 : 0);
    },
  );

  it.each([
    ['with nothing unsaved, leaves for the library and says why', false],
    ['with unsaved edits, leaves for the library once "Discard" is chosen', true],
  ])('a note deleted elsewhere %s', async (_name, typed) => {
    const { stored, made, puts, body } = await editStoredNote();
    if (typed) await ui.type(body, ' gone');
    stored.remove();
    act(() => emitChange(deletedEvent));
    if (typed) await ui.click(await screen.findByRole('button', { name: 'Discard' }));

    expect(await screen.findByText('0 documents')).toBeInTheDocument();
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(screen.queryByText(DELETED)).toEqual(typed ? null : expect.anything());
    expect(made.missing).toBe(true);
    expect(puts('n1')).toHaveLength(0);
  });
});

describe('deleting a note', () => {
  it('moves it to the trash after confirmation, and Undo brings it back into the library at once', async () => {
    const confirm = vi.spyOn(window, 'confirm').mockReturnValue(true);
    const stored = storedNoteFake({ ...note('n1', 'Plan', 'c1'), revision: 1 });
    const service = showNotes('/notes?note=n1', {
      'GET /api/notes': () => jsonResponse(200, stored.missing ? [] : [stored.note]),
      ...stored.routes(),
      'DELETE /api/notes/n1': () => (stored.remove(), textResponse(204, null)),
      'POST /api/trash/note/n1/restore': () => ((stored.missing = false), jsonResponse(200, stored.note)),
    });
    await ui.click(await screen.findByRole('button', { name: 'Delete note' }));
    expect(confirm).toHaveBeenCalledWith('Delete "Plan"? It can be restored from the trash.');

    expect(await screen.findByText('0 documents')).toBeInTheDocument();
    expect(screen.getByRole('status', { name: 'Note moved to trash' })).toHaveTextContent('Plan');
    await ui.click(screen.getByRole('button', { name: 'Undo' }));

    expect(await screen.findByText('1 document')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: /Plan/ })).toBeInTheDocument();
    expect(screen.getByRole('status', { name: 'Note restored' })).toBeInTheDocument();
    expect(service.requests.filter((r) => r.method === 'POST').map((r) => new URL(r.url).pathname)).toEqual([
      '/api/trash/note/n1/restore',
    ]);
  });
});
