import { act, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { MemoryRouter } from 'react-router';
import { emitChange } from '../../testing/fakeChangeStream';
import { deferred, fakeService, jsonResponse, type Route } from '../../testing/fakeFetch';
import { sentBodies } from '../../testing/renderApp';
import type { Column, Task } from './taskRecords';
import { boardRequest } from './loadBoard';
import { TasksScreen } from './TasksScreen';

const columns: Column[] = [
  { id: 'deck', name: 'On Deck', position: 0, revision: 1 },
  { id: 'done', name: 'Done', position: 1, revision: 1 },
];
const tasks: Task[] = [
  {
    id: 't1',
    title: 'Alpha',
    description: 'first',
    column_id: 'deck',
    priority: 'high',
    status: 'pending',
    position: 0,
    revision: 1,
  },
  { id: 't2', title: 'Beta', column_id: 'deck', priority: 'low', status: 'in_progress', position: 1, revision: 1 },
];

function board(routes: Record<string, Route> = {}) {
  return fakeService({
    'GET /api/tasks/columns': () => jsonResponse(200, columns),
    'GET /api/tasks': () => jsonResponse(200, { tasks }),
    ...routes,
  });
}

function show(path = '/tasks') {
  render(
    <MemoryRouter initialEntries={[path]}>
      <TasksScreen />
    </MemoryRouter>,
  );
  return screen.findByRole('region', { name: 'On Deck' });
}

let alert: ReturnType<typeof vi.spyOn>;
beforeEach(() => {
  alert = vi.spyOn(window, 'alert').mockImplementation(() => undefined);
});
afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

// Whole-screen tests drive many renders; the shared build machines need the room.
describe('CreateTaskDialog on the board', { timeout: 30_000 }, () => {
  it('sends one create for a double press, with the typed fields, and appends the card', async () => {
    const answer = deferred<Response>();
    const { requests } = board({ 'POST /api/tasks': () => answer.promise });
    const user = userEvent.setup({ delay: null, pointerEventsCheck: 0 });
    await show();
    await user.click(screen.getByRole('button', { name: 'New Task' }));
    const dialog = screen.getByRole('dialog', { name: 'Create New Task' });
    expect(within(dialog).getByPlaceholderText('Enter task title...')).toHaveFocus();
    await user.type(within(dialog).getByPlaceholderText('Enter task title...'), '  Gamma');
    await user.type(within(dialog).getByPlaceholderText('e.g. BACKEND'), 'ops');
    await user.selectOptions(within(dialog).getByRole('combobox'), 'High');
    await user.type(within(dialog).getByLabelText('Deadline'), '2026-04-01');
    const create = within(dialog).getByRole('button', { name: 'Create Task' });
    await user.click(create);
    await user.click(create);

    expect(sentBodies(requests, 'POST /api/tasks')).toEqual([
      {
        title: '  Gamma',
        description: '',
        column_id: 'deck',
        priority: 'high',
        status: 'pending',
        position: 2,
        due_date: '2026-04-01',
        category: 'OPS',
      },
    ]);
    answer.resolve(jsonResponse(201, { ...tasks[0], id: 't3', title: '  Gamma', description: undefined }));
    await waitFor(() => expect(screen.queryByRole('dialog')).not.toBeInTheDocument());
    const deck = screen.getByRole('region', { name: 'On Deck' });
    expect(
      within(deck)
        .getAllByRole('button')
        .map((card) => card.getAttribute('aria-label')),
    ).toEqual(['Alpha', 'Beta', '  Gamma']);
    expect(within(deck).getByText('OPS')).toBeInTheDocument();
  });

  it.each([
    ['a blank title', '   ', 'Please enter a task title'],
    ['a refused create', 'Real', 'Failed to create task'],
  ])('keeps the dialog and its text after %s', async (_, title, message) => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    board({ 'POST /api/tasks': () => jsonResponse(500, { detail: 'no' }) });
    const user = userEvent.setup({ delay: null, pointerEventsCheck: 0 });
    await show();
    await user.click(screen.getByRole('button', { name: 'New Task' }));
    await user.type(screen.getByPlaceholderText('Enter task title...'), title);
    await user.click(screen.getByRole('button', { name: 'Create Task' }));
    await waitFor(() => expect(alert).toHaveBeenCalledWith(message));
    expect(screen.getByPlaceholderText('Enter task title...')).toHaveValue(title);
  });

  it('Cancel empties the form; a press beside the dialog keeps it', async () => {
    board();
    const user = userEvent.setup({ delay: null, pointerEventsCheck: 0 });
    await show();
    await user.click(screen.getByRole('button', { name: 'New Task' }));
    await user.type(screen.getByPlaceholderText('Enter task title...'), 'kept');
    await user.click(screen.getByRole('dialog').parentElement!);
    await user.click(screen.getByRole('button', { name: 'New Task' }));
    expect(screen.getByPlaceholderText('Enter task title...')).toHaveValue('kept');
    await user.click(screen.getByRole('button', { name: 'Cancel' }));
    await user.click(screen.getByRole('button', { name: 'New Task' }));
    expect(screen.getByPlaceholderText('Enter task title...')).toHaveValue('');
    expect(screen.getByRole('combobox')).toHaveValue('medium');
  });
});

describe('the board', { timeout: 30_000 }, () => {
  it('draws a board whose load came in before the screen at once, and asks for it only once', async () => {
    const { requests } = board();
    await boardRequest.begin();
    render(
      <MemoryRouter initialEntries={['/tasks']}>
        <TasksScreen />
      </MemoryRouter>,
    );
    // The first draw already holds the cards: no placeholder came before them.
    expect(within(screen.getByRole('region', { name: 'On Deck' })).getByText('Alpha')).toBeInTheDocument();
    await act(() => new Promise((resolve) => setTimeout(resolve, 50)));
    expect(requests.filter((request) => new URL(request.url).pathname === '/api/tasks')).toHaveLength(1);
  });

  it('a late answer to an older save does not undo a newer one', async () => {
    const answers = [deferred<Response>(), deferred<Response>()];
    const { requests } = board({ 'PUT /api/tasks/t1': () => answers[requests.length - 3].promise });
    const user = userEvent.setup({ delay: null, pointerEventsCheck: 0 });
    await show();
    for (const title of ['Older', 'Newer']) {
      await user.click(screen.getAllByRole('button', { name: /Alpha|Older|Newer/ })[0]);
      const dialog = await screen.findByRole('dialog');
      await user.click(within(dialog).getByRole('button', { name: 'Edit Task' }));
      await user.clear(within(dialog).getByLabelText('Title'));
      await user.type(within(dialog).getByLabelText('Title'), title);
      await user.click(within(dialog).getByRole('button', { name: 'Save Changes' }));
      await waitFor(() => expect(screen.queryByRole('dialog')).not.toBeInTheDocument());
    }
    expect(sentBodies(requests, 'PUT /api/tasks/t1').map((b) => (b as Task).title)).toEqual(['Older', 'Newer']);
    await act(async () => answers[1].resolve(jsonResponse(200, {})));
    await act(async () => answers[0].resolve(jsonResponse(200, {})));
    expect(screen.getByRole('button', { name: 'Newer' })).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Older' })).not.toBeInTheDocument();
  });

  it('a failed save says so and brings the detail back with the edit kept', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    board({ 'PUT /api/tasks/t1': () => jsonResponse(500, { detail: 'Disk full' }) });
    const user = userEvent.setup({ delay: null, pointerEventsCheck: 0 });
    await show();
    await user.click(screen.getByRole('button', { name: 'Alpha' }));
    await user.click(screen.getByRole('button', { name: 'Edit Task' }));
    await user.type(screen.getByLabelText('Description'), ' and second');
    await user.click(screen.getByRole('button', { name: 'Save Changes' }));
    const notice = await screen.findByText('Your changes could not be saved. They are kept here; save again.');
    expect(alert).toHaveBeenCalledWith('Failed to update task');
    const dialog = notice.closest<HTMLElement>('[role="dialog"]')!;
    expect(within(dialog).getByLabelText('Description')).toHaveValue('first and second');
  });

  it('deletes only after confirmation', async () => {
    const confirm = vi.spyOn(window, 'confirm').mockReturnValueOnce(false).mockReturnValueOnce(true);
    const { requests } = board({ 'DELETE /api/tasks/t2': () => new Response(null, { status: 204 }) });
    const user = userEvent.setup({ delay: null, pointerEventsCheck: 0 });
    await show();
    await user.click(screen.getByRole('button', { name: 'Beta' }));
    await user.click(screen.getByRole('button', { name: 'Delete Task' }));
    expect(confirm).toHaveBeenCalledWith('Are you sure you want to delete this task?');
    expect(sentBodies(requests, 'DELETE /api/tasks/t2')).toHaveLength(0);
    await user.click(screen.getByRole('button', { name: 'Delete Task' }));
    await waitFor(() => expect(screen.queryByRole('button', { name: 'Beta' })).not.toBeInTheDocument());
    expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
  });

  it.each([
    ['/tasks?task=t2', 'Beta'],
    ['/tasks?task=nope', null],
  ])('%s opens %s once the board is in', async (path, title) => {
    board();
    await show(path);
    if (title) expect(await screen.findByRole('dialog', { name: title })).toBeInTheDocument();
    else expect(screen.queryByRole('dialog')).not.toBeInTheDocument();
  });

  it('opens a card with Enter or Space from the keyboard', async () => {
    board();
    const user = userEvent.setup({ delay: null, pointerEventsCheck: 0 });
    await show();
    screen.getByRole('button', { name: 'Alpha' }).focus();
    await user.keyboard('{Enter}');
    expect(await screen.findByRole('dialog', { name: 'Alpha' })).toBeInTheDocument();
    await user.keyboard('{Escape}');
    await waitFor(() => expect(screen.queryByRole('dialog')).not.toBeInTheDocument());
    expect(screen.getByRole('button', { name: 'Alpha' })).toHaveFocus();
    await user.keyboard(' ');
    expect(await screen.findByRole('dialog', { name: 'Alpha' })).toBeInTheDocument();
  });

  it('searches titles and descriptions and keeps every column with its count', async () => {
    board();
    const user = userEvent.setup({ delay: null, pointerEventsCheck: 0 });
    await show();
    await user.type(screen.getByRole('searchbox', { name: 'Search tasks' }), 'FIRST');
    const deck = screen.getByRole('region', { name: 'On Deck' });
    expect(within(deck).getByText('01')).toBeInTheDocument();
    expect(within(screen.getByRole('region', { name: 'Done' })).getByText('Drop tasks here')).toBeInTheDocument();
  });
});

describe('changes made elsewhere', { timeout: 30_000 }, () => {
  const listings = (...answers: Task[][]) => {
    const reads = { count: 0 };
    const route: Route = () => jsonResponse(200, { tasks: answers[Math.min(reads.count++, answers.length - 1)] });
    return { reads, route };
  };
  const gamma: Task = { ...tasks[1], id: 't3', title: 'Gamma', revision: 1 };

  it('draws a task created elsewhere over the board as it stands, the open detail kept, and skips its own', async () => {
    const { reads, route } = listings(tasks, [...tasks, gamma]);
    board({ 'GET /api/tasks': route });
    const user = userEvent.setup({ delay: null, pointerEventsCheck: 0 });
    await show();
    await user.click(screen.getByRole('button', { name: 'Beta' }));
    emitChange({ kind: 'task', id: 't1', op: 'updated', revision: 1 });
    await act(() => new Promise((resolve) => setTimeout(resolve, 300)));
    expect(reads.count).toBe(1);

    act(() => emitChange({ kind: 'task', id: 't3', op: 'created', revision: 1 }));
    expect(await screen.findByRole('button', { name: 'Gamma' })).toBeInTheDocument();
    expect(reads.count).toBe(2);
    expect(screen.getByRole('dialog', { name: 'Beta' })).toBeInTheDocument();
    expect(screen.getByRole('region', { name: 'On Deck' })).toBeInTheDocument();
  });

  it('a save refused as stale brings the detail back with the edit kept, the notice, and the stored revision', async () => {
    const stored: Task = { ...tasks[0], title: 'Alpha (theirs)', priority: 'urgent', revision: 4 };
    const answers = [
      () => jsonResponse(412, { detail: 'This task was changed elsewhere', current: stored }),
      () => jsonResponse(200, { ...stored, title: 'Mine', revision: 5 }),
    ];
    const { requests } = board({ 'PUT /api/tasks/t1': () => answers.shift()!() });
    const user = userEvent.setup({ delay: null, pointerEventsCheck: 0 });
    await show();
    await user.click(screen.getByRole('button', { name: 'Alpha' }));
    await user.click(screen.getByRole('button', { name: 'Edit Task' }));
    await user.clear(screen.getByLabelText('Title'));
    await user.type(screen.getByLabelText('Title'), 'Mine');

    await user.click(screen.getByRole('button', { name: 'Save Changes' }));
    const notice = await screen.findByText(
      'This task was changed on another device. Your changes are kept; review and save again.',
    );
    expect(notice).toHaveAttribute('role', 'status');
    // The detail that closed as the save went out has given way to the one showing the edit again.
    const dialog = notice.closest<HTMLElement>('[role="dialog"]')!;
    expect(within(dialog).getByLabelText('Title')).toHaveValue('Mine');
    expect(within(dialog).getByLabelText('Priority')).toHaveValue('high');
    expect(screen.getByRole('button', { name: 'Alpha (theirs)' })).toBeInTheDocument();

    await user.click(within(dialog).getByRole('button', { name: 'Save Changes' }));
    await waitFor(() => expect(screen.queryByRole('dialog')).not.toBeInTheDocument());
    const puts = requests.filter((r) => r.method === 'PUT');
    expect(puts.map((r) => [r.headers['If-Match'], JSON.parse(r.body!).title])).toEqual([
      ['"1"', 'Mine'],
      ['"4"', 'Mine'],
    ]);
    expect(await screen.findByRole('button', { name: 'Mine' })).toBeInTheDocument();
    expect(alert).not.toHaveBeenCalled();
  });
});
