import { act, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { RELOAD_DELAY_MS } from '../../core/changes';
import type { TrashItem } from '../../core/trash';
import { emitChange } from '../../testing/fakeChangeStream';
import { fakeService, jsonResponse, textResponse, type RecordedRequest, type Route } from '../../testing/fakeFetch';
import { renderApp, reply } from '../../testing/renderApp';

const ui = userEvent.setup({ delay: null });

const NOW = new Date('2026-03-10T12:00:00Z');
const DAY = 86_400_000;
const before = (ms: number) => new Date(NOW.getTime() - ms).toISOString();
const after = (ms: number) => new Date(NOW.getTime() + ms).toISOString();

const note: TrashItem = {
  kind: 'note',
  id: 'n1',
  title: 'Plans',
  deleted_at: before(5 * 60_000),
  purge_at: after(30 * DAY),
};
const task: TrashItem = {
  kind: 'task',
  id: 't1',
  title: 'Call Ada',
  deleted_at: before(DAY),
  purge_at: after(29 * DAY),
};
const column: TrashItem = {
  kind: 'column',
  id: 'c1',
  title: 'Later',
  deleted_at: before(31 * DAY),
  purge_at: before(DAY),
};

const user = {
  id: 'u1',
  email: 'ada@example.com',
  full_name: 'Ada',
  profile_picture_url: null,
  created_at: NOW.toISOString(),
};

beforeEach(() => {
  vi.useFakeTimers({ toFake: ['Date'] });
  vi.setSystemTime(NOW);
});

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

/** The trash holds `items` until a route changes it; every request is recorded. */
function showTrash(items: TrashItem[], routes: Record<string, Route> = {}) {
  const trash = { items };
  const service = fakeService({
    'GET /api/auth/me': reply(user),
    'GET /api/settings': reply({
      notifications: true,
      auto_save: true,
      theme: 'dark',
      language: 'en',
      ai_model: 'm',
      ai_temperature: 0.5,
    }),
    'GET /api/integrations': reply([]),
    'GET /api/trash': () => jsonResponse(200, trash.items),
    ...routes,
  });
  renderApp({ path: '/settings', token: 'tok' });
  return { service, trash };
}

async function openTrash() {
  await ui.click(await screen.findByRole('button', { name: 'Trash' }));
  return screen.findByRole('list', { name: 'Deleted items' });
}

const rows = () => within(screen.getByRole('list', { name: 'Deleted items' })).getAllByRole('listitem');
const sent = (requests: RecordedRequest[], method: string) =>
  requests.filter((r) => r.method === method).map((r) => new URL(r.url).pathname);

describe('the Trash section', () => {
  it('lists what was deleted, as the service orders it, with what it is and when it goes for good', async () => {
    showTrash([note, task, column]);
    await openTrash();
    expect(rows().map((row) => [row.getAttribute('aria-label'), row.querySelector('p + p')?.textContent])).toEqual([
      ['Note: Plans', 'Note · Deleted 5 minutes ago · Removed for good in 30 days'],
      ['Task: Call Ada', 'Task · Deleted yesterday · Removed for good in 29 days'],
      ['Column: Later', 'Column · Deleted 31 days ago · Removed for good soon'],
    ]);
    expect(screen.getByText('3 items, newest first')).toBeInTheDocument();
  });

  it('shows a calm empty state when nothing is there', async () => {
    showTrash([]);
    await ui.click(await screen.findByRole('button', { name: 'Trash' }));
    expect(await screen.findByText('The trash is empty')).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Empty trash' })).toBeNull();
  });

  it('restores an item, which then leaves the list', async () => {
    const { service } = showTrash([note, task], {
      'POST /api/trash/task/t1/restore': () => jsonResponse(200, { id: 't1', title: 'Call Ada', revision: 4 }),
    });
    await openTrash();
    await ui.click(screen.getByRole('button', { name: 'Restore Call Ada' }));
    await waitFor(() => expect(rows()).toHaveLength(1));
    expect(rows()[0]).toHaveAccessibleName('Note: Plans');
    expect(sent(service.requests, 'POST')).toEqual(['/api/trash/task/t1/restore']);
  });

  it('deletes an item forever only once the user confirms', async () => {
    const confirm = vi.spyOn(window, 'confirm').mockReturnValueOnce(false).mockReturnValueOnce(true);
    const { service } = showTrash([note, task], { 'DELETE /api/trash/note/n1': () => textResponse(204, null) });
    await openTrash();
    const remove = screen.getByRole('button', { name: 'Delete Plans forever' });
    await ui.click(remove);
    expect(sent(service.requests, 'DELETE')).toEqual([]);
    await ui.click(remove);
    await waitFor(() => expect(rows()).toHaveLength(1));
    expect(confirm).toHaveBeenLastCalledWith('Delete "Plans" forever? It cannot be brought back.');
    expect(sent(service.requests, 'DELETE')).toEqual(['/api/trash/note/n1']);
  });

  it('empties the whole trash once the user confirms', async () => {
    const confirm = vi.spyOn(window, 'confirm').mockReturnValue(true);
    const { service } = showTrash([note, task], { 'DELETE /api/trash': () => textResponse(204, null) });
    await openTrash();
    await ui.click(screen.getByRole('button', { name: 'Empty trash' }));
    expect(await screen.findByText('The trash is empty')).toBeInTheDocument();
    expect(confirm).toHaveBeenCalledWith('Delete all 2 items in the trash forever? They cannot be brought back.');
    expect(sent(service.requests, 'DELETE')).toEqual(['/api/trash']);
  });

  it.each([
    [
      'restore',
      'POST /api/trash/note/n1/restore',
      'Restore Plans',
      'Could not restore "Plans": Not found in the trash',
    ],
    [
      'delete forever',
      'DELETE /api/trash/note/n1',
      'Delete Plans forever',
      'Could not delete "Plans": Not found in the trash',
    ],
    ['empty', 'DELETE /api/trash', 'Empty trash', 'Could not empty the trash: Not found in the trash'],
  ])("a refused %s shows the service's reason and keeps the list", async (_action, route, button, message) => {
    vi.spyOn(window, 'confirm').mockReturnValue(true);
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    showTrash([note], { [route]: () => jsonResponse(404, { detail: 'Not found in the trash' }) });
    await openTrash();
    await ui.click(screen.getByRole('button', { name: button }));
    expect(await screen.findByRole('alert')).toHaveTextContent(message);
    expect(rows()).toHaveLength(1);
  });

  it("says why the trash could not be read, in the service's words", async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    showTrash([], { 'GET /api/trash': () => jsonResponse(503, { detail: 'The store is busy' }) });
    await ui.click(await screen.findByRole('button', { name: 'Trash' }));
    expect(await screen.findByRole('alert')).toHaveTextContent('Could not load the trash: The store is busy');
  });

  it('follows deletes and restores made in other windows, and not mere edits', async () => {
    const { service, trash } = showTrash([note]);
    await openTrash();
    const reads = () => sent(service.requests, 'GET').filter((path) => path === '/api/trash').length;
    const readsBefore = reads();

    act(() => emitChange({ kind: 'task', id: 't9', op: 'updated', revision: 3 }));
    await new Promise((resolve) => setTimeout(resolve, RELOAD_DELAY_MS * 2));
    expect(reads()).toBe(readsBefore);

    trash.items = [task, note];
    act(() => emitChange({ kind: 'task', id: 't1', op: 'deleted', revision: 4 }));
    await waitFor(() => expect(rows()).toHaveLength(2));

    trash.items = [task];
    act(() => emitChange({ kind: 'note', id: 'n1', op: 'created', revision: 5 }));
    await waitFor(() => expect(rows()).toHaveLength(1));
    expect(reads() - readsBefore).toBe(2);
  });
});
