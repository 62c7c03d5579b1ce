import { act, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { emitChange } from '../../testing/fakeChangeStream';
import { chunkedResponse, deferred, fakeService, jsonResponse, textResponse } from '../../testing/fakeFetch';
import { line, token } from '../../testing/streamProbe';
import { renderApp, reply } from '../../testing/renderApp';
import type { Conversation } from './chatRecords';

const ui = userEvent.setup({ delay: null });
const user = { id: 'u1', email: 'a@b.c', full_name: 'Ada', profile_picture_url: null, created_at: '' };

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

const daysAgo = (days: number, hour = 10) => {
  const at = new Date();
  at.setDate(at.getDate() - days);
  at.setHours(hour, 0, 0, 0);
  return at.toISOString();
};
const conversation = (id: string, title: string, created: string): Conversation => ({
  id,
  user_id: 'u1',
  title,
  created_at: created,
  updated_at: created,
  revision: 1,
});

describe('Chat History', () => {
  it('lists every conversation newest first by day group, opens one, and deletes one after asking', async () => {
    const list = [
      conversation('old', 'Tax questions', daysAgo(40)),
      conversation('week', 'Trip planning', daysAgo(3)),
      conversation('today', 'Launch notes', daysAgo(0, 0)),
      conversation('yesterday', 'Late call', daysAgo(1, 23)),
    ];
    const confirm = vi.spyOn(window, 'confirm').mockReturnValue(true);
    const service = fakeService({
      'GET /api/auth/me': reply(user),
      'GET /api/chat/conversations': reply(list),
      'GET /api/chat/conversations/week': reply({
        ...list[1],
        messages: [
          { role: 'user', content: 'Where to?' },
          { role: 'system', content: 'hidden' },
          { role: 'assistant', content: 'Lisbon.' },
        ],
      }),
      'DELETE /api/chat/conversations/old': () => textResponse(204, null),
    });
    renderApp({ path: '/chat', token: 'tok' });

    await ui.click(await screen.findByRole('button', { name: 'Chat History' }));
    const history = screen.getByRole('dialog', { name: 'Chat History' });
    const titles = (name: string) =>
      within(within(history).getByRole('region', { name }))
        .getAllByRole('button', { current: false })
        .map((b) => b.textContent)
        .filter((text) => text && !text.startsWith('delete'));
    // The list may still be on its way when the overlay opens.
    await within(history).findByText('Tax questions');
    expect(
      within(history)
        .getAllByRole('heading', { level: 3 })
        .map((h) => h.textContent),
    ).toEqual(['Today', 'Previous 7 Days', 'Older']);
    expect(titles('Previous 7 Days')).toEqual([
      expect.stringContaining('Late call'),
      expect.stringContaining('Trip planning'),
    ]);

    await ui.click(within(history).getByRole('button', { name: 'Delete Tax questions' }));
    expect(confirm).toHaveBeenCalledOnce();
    await vi.waitFor(() => expect(within(history).queryByText('Tax questions')).toBeNull());
    expect(service.requests.some((r) => r.method === 'DELETE' && r.url.endsWith('/conversations/old'))).toBe(true);

    await ui.click(within(history).getByText('Trip planning'));
    expect(await screen.findByText('Lisbon.')).toBeTruthy();
    expect(screen.getByText('Where to?')).toBeTruthy();
    expect(screen.queryByText('hidden')).toBeNull();
    expect(screen.queryByRole('dialog', { name: 'Chat History' })).toBeNull();
  });
});

describe('Sessions', () => {
  it('keeps a conversation started before the list arrived, above the loaded ones', async () => {
    const listed = deferred<Response>();
    fakeService({
      'GET /api/auth/me': reply(user),
      'GET /api/chat/conversations': () => listed.promise,
      'POST /api/chat/conversations?stream=true': () =>
        chunkedResponse([
          line({ type: 'conversation', conversation_id: 'new' }),
          token('Nothing is due.'),
          'data: [DONE]\n',
        ]).response,
    });
    renderApp({ path: '/chat', token: 'tok' });

    await ui.type(await screen.findByRole('textbox', { name: 'Message' }), 'What is due today?{Enter}');
    await screen.findByText('Nothing is due.');
    listed.resolve(jsonResponse(200, [conversation('week', 'Trip planning', daysAgo(3))]));

    const sessions = screen.getByRole('complementary', { name: 'Sessions' });
    await within(sessions).findByText('Trip planning');
    expect(
      within(within(sessions).getByRole('region', { name: 'Today' })).getByText('What is due today?'),
    ).toBeTruthy();
  });

  it('follows conversations started and deleted elsewhere, and reads nothing for what it holds', async () => {
    let listed = [conversation('week', 'Trip planning', daysAgo(3))];
    const service = fakeService({
      'GET /api/auth/me': reply(user),
      'GET /api/chat/conversations': () => jsonResponse(200, listed),
    });
    renderApp({ path: '/chat', token: 'tok' });
    const sessions = await screen.findByRole('complementary', { name: 'Sessions' });
    await within(sessions).findByText('Trip planning');
    const reads = () => service.requests.filter((r) => r.url.endsWith('/api/chat/conversations')).length;

    act(() => emitChange({ kind: 'conversation', id: 'week', op: 'updated', revision: 1 }));
    await act(() => new Promise((resolve) => setTimeout(resolve, 300)));
    expect(reads()).toBe(1);

    listed = [conversation('elsewhere', 'Budget review', daysAgo(0)), ...listed];
    act(() => emitChange({ kind: 'conversation', id: 'elsewhere', op: 'created', revision: 1 }));
    await within(sessions).findByText('Budget review');
    listed = listed.slice(1);
    act(() => emitChange({ kind: 'conversation', id: 'elsewhere', op: 'deleted', revision: 2 }));
    await vi.waitFor(() => expect(within(sessions).queryByText('Budget review')).toBeNull());
    expect(within(sessions).getByText('Trip planning')).toBeTruthy();
  });
});
