import { screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { chunkedResponse, fakeService, jsonResponse, type Route } from '../../testing/fakeFetch';
import { renderApp, reply, sentBodies } from '../../testing/renderApp';
import { line, token } from '../../testing/streamProbe';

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

function showNotes(path: string, routes: Record<string, Route> = {}) {
  const service = fakeService({
    'GET /api/auth/me': reply(user),
    'GET /api/notes/collections': reply([{ id: 'c1', name: 'Work' }]),
    'GET /api/notes': reply([note('n1', 'Plan', 'c1'), note('n2', 'Diary')]),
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

  it('replaces only the first occurrence of the held selection, literally', async () => {
    const service = showNotes('/notes?note=n1', {
      'GET /api/notes': reply([{ ...note('n1', 'Plan', 'c1'), content: 'cat and cat' }]),
      'POST /api/notes/ai/assist?stream=true': () => chunkedResponse([token('$& dog'), 'data: [DONE]\n']).response,
    });
    const body = await screen.findByLabelText('Note content');
    await ui.type(body, '{Control>}{End}{/Control}{Shift>}{ArrowLeft}{ArrowLeft}{ArrowLeft}{/Shift}');
    await ui.click(await screen.findByRole('button', { name: /AI Refine/ }));
    const panel = screen.getByRole('complementary', { name: 'Wexly Copilot' });
    await ui.click(await within(panel).findByRole('button', { name: 'Replace' }));
    expect(body).toHaveTextContent('$& dog and cat');
    expect(sentBodies(service.requests, 'POST /api/notes/ai/assist')[0]).toEqual({
      action: 'rewrite',
      content: 'Title: Plan\n\ncat and cat',
      selected_text: 'cat',
    });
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
});
