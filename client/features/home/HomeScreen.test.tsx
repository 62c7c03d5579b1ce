import { act, render, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { MemoryRouter } from 'react-router';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { AuthProvider, useAuth } from '../../core/session/AuthProvider';
import { emitChange } from '../../testing/fakeChangeStream';
import { deferred, fakeFetch, jsonResponse, textResponse, type RecordedRequest } from '../../testing/fakeFetch';
import type { HomeTask } from './homeRecords';
import { HomeScreen } from './HomeScreen';

const ui = userEvent.setup({ delay: null });

beforeEach(() => {
  vi.spyOn(console, 'log').mockImplementation(() => undefined);
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
});
afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

interface Workspace {
  fullName: string;
  tasks: HomeTask[];
  notes: number;
  /** The recommendation stream's answer; it may be held back until the test says so. */
  answer: () => Promise<Response>;
}

const sse = (...tokens: string[]) =>
  textResponse(
    200,
    tokens.map((t) => `data: ${JSON.stringify({ type: 'token', content: t })}\n\n`).join('') + 'data: [DONE]\n\n',
  );

const task = (title: string, status: string, priority = 'medium'): HomeTask => ({
  id: title,
  title,
  status,
  priority,
  revision: 1,
});

/** A service with one workspace per bearer token; a request without a known token is refused. */
function fakeWorkspaces(workspaces: Record<string, Workspace>) {
  return fakeFetch(async (request: RecordedRequest) => {
    const url = new URL(request.url);
    if (url.pathname === '/api/auth/login') {
      return jsonResponse(200, {
        access_token: 'token-b',
        user: { id: 'b', full_name: workspaces['token-b'].fullName },
      });
    }
    const token = (request.headers.Authorization ?? '').replace('Bearer ', '');
    const space = workspaces[token];
    if (!space) return jsonResponse(401, { detail: 'Not authenticated' });
    switch (`${request.method} ${url.pathname}`) {
      case 'GET /api/auth/me':
        return jsonResponse(200, { id: token, email: `${token}@example.com`, full_name: space.fullName });
      case 'GET /api/tasks':
        return jsonResponse(200, { tasks: space.tasks });
      case 'GET /api/notes':
        return jsonResponse(
          200,
          Array.from({ length: space.notes }, (_, i) => ({ id: `n${i}` })),
        );
      case 'POST /api/chat/conversations':
        return space.answer();
    }
    return jsonResponse(404, { detail: 'Not found' });
  });
}

function SessionButtons() {
  const { logout, login } = useAuth();
  return (
    <>
      <button onClick={logout}>sign out</button>
      <button onClick={() => void login({ email: 'bo@example.com', password: 'pw' })}>sign in as Bo</button>
    </>
  );
}

function renderHome() {
  render(
    <AuthProvider initialToken="token-a">
      <MemoryRouter initialEntries={['/home']}>
        <HomeScreen />
        <SessionButtons />
      </MemoryRouter>
    </AuthProvider>,
  );
}

const figure = (caption: string) => screen.getByRole('group', { name: caption });
const adaTasks = [
  task('Finish the engine notes', 'completed', 'urgent'),
  ...Array.from({ length: 7 }, (_, i) =>
    task(`Ada task ${i}`, i < 4 ? 'pending' : 'in_progress', i < 2 ? 'high' : 'low'),
  ),
];

// Rendering the whole dashboard takes seconds on a busy machine.
describe('HomeScreen', { timeout: 30_000 }, () => {
  it('greets by first name and shows the recommendation, the figures and the prompt it asked with', async () => {
    const { requests } = fakeWorkspaces({
      'token-a': {
        fullName: 'Ada Lovelace',
        tasks: adaTasks,
        notes: 3,
        answer: async () =>
          sse('```json\n{"title": "Review ', 'Ada task 0", "description": "It is high priority."}\n```'),
      },
    });
    renderHome();
    expect(
      await screen.findByRole('heading', { level: 1, name: /^Good (morning|afternoon|evening), Ada\.$/ }),
    ).toBeVisible();
    expect(await screen.findByRole('heading', { name: 'Review Ada task 0' })).toBeInTheDocument();
    expect(screen.getByText('It is high priority.')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Regenerate' })).toBeEnabled();
    expect(figure('Total Tasks')).toHaveTextContent('8');
    expect(figure('Completed')).toHaveTextContent('1');
    expect(figure('Pending')).toHaveTextContent('4');
    expect(figure('High Priority')).toHaveTextContent('3');
    expect(figure('Completion Rate')).toHaveTextContent('13%');
    expect(figure('Notes Created')).toHaveTextContent('3');

    const asked = requests.filter((r) => r.url.endsWith('/api/chat/conversations?stream=true'));
    expect(asked).toHaveLength(1);
    const body = JSON.parse(asked[0].body!) as { role: string; content: string };
    expect(body.role).toBe('user');
    expect(body.content).toContain(
      '- Total tasks: 8\n- High priority tasks: 3\n- Pending tasks: 4\n- Notes created: 3',
    );
  });

  it('follows tasks and notes changed elsewhere, without asking for another recommendation', async () => {
    const space = { fullName: 'Ada Lovelace', tasks: adaTasks, notes: 3, answer: async () => sse('{}') };
    const { requests } = fakeWorkspaces({ 'token-a': space });
    renderHome();
    await vi.waitFor(() => expect(figure('Total Tasks')).toHaveTextContent('8'));
    const reads = () => requests.filter((r) => r.url.endsWith('/api/tasks')).length;

    act(() => emitChange({ kind: 'task', id: 'Ada task 0', op: 'updated', revision: 1 }));
    act(() => emitChange({ kind: 'note', id: 'n0', op: 'updated', revision: 4 }));
    await act(() => new Promise((resolve) => setTimeout(resolve, 300)));
    expect(reads()).toBe(1);

    space.tasks = [...adaTasks, task('Made on the phone', 'pending', 'urgent')];
    space.notes = 4;
    act(() => emitChange({ kind: 'task', id: 'Made on the phone', op: 'created', revision: 1 }));
    act(() => emitChange({ kind: 'note', id: 'n3', op: 'created', revision: 1 }));
    await vi.waitFor(() => expect(figure('Total Tasks')).toHaveTextContent('9'));
    expect(figure('High Priority')).toHaveTextContent('4');
    expect(figure('Notes Created')).toHaveTextContent('4');
    expect(reads()).toBe(2);
    expect(requests.filter((r) => r.url.includes('/api/chat/conversations'))).toHaveLength(1);
  });

  it('shows the failure texts when the service refuses, and generates again on "Regenerate"', async () => {
    let answers = 0;
    fakeWorkspaces({
      'token-a': {
        fullName: '',
        tasks: [],
        notes: 0,
        answer: async () =>
          ++answers === 1 ? textResponse(503, 'asleep') : sse('{"title": "Add a task", "description": "x"}'),
      },
    });
    renderHome();
    expect(await screen.findByRole('heading', { name: 'Unable to generate AI recommendation' })).toBeInTheDocument();
    expect(screen.getByText('Error: API returned 503: asleep. Check console for details.')).toBeInTheDocument();
    expect(screen.getByText('No upcoming tasks with deadlines.')).toBeInTheDocument();
    expect(screen.getByRole('heading', { level: 1 })).toHaveTextContent(/, there\.$/);
    await ui.click(screen.getByRole('button', { name: 'Regenerate' }));
    expect(await screen.findByRole('heading', { name: 'Add a task' })).toBeInTheDocument();
  });

  it("drops the first user's dashboard on sign-out, and their late recommendation never reaches the next user", async () => {
    const adaAnswer = deferred<void>();
    fakeWorkspaces({
      'token-a': {
        fullName: 'Ada Lovelace',
        tasks: adaTasks,
        notes: 3,
        answer: async () => {
          await adaAnswer.promise;
          return sse('{"title": "Ada secret plan", "description": "For Ada only."}');
        },
      },
      'token-b': {
        fullName: 'Bo Chen',
        tasks: [task('Bo task', 'pending', 'urgent')],
        notes: 1,
        answer: async () => sse('{"title": "Bo first step", "description": "For Bo."}'),
      },
    });
    renderHome();
    await waitFor(() => expect(figure('Total Tasks')).toHaveTextContent('8'));
    expect(screen.getByText('Ada task 0')).toBeInTheDocument();

    await ui.click(screen.getByRole('button', { name: 'sign out' }));
    expect(screen.getByRole('heading', { level: 1 })).toHaveTextContent(/, there\.$/);
    expect(figure('Total Tasks')).toHaveTextContent('0');
    expect(screen.queryByText('Ada task 0')).toBeNull();

    await ui.click(screen.getByRole('button', { name: 'sign in as Bo' }));
    expect(await screen.findByRole('heading', { name: 'Bo first step' })).toBeInTheDocument();
    await act(async () => adaAnswer.resolve());
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(screen.getByRole('heading', { level: 1 })).toHaveTextContent(/, Bo\.$/);
    expect(figure('Total Tasks')).toHaveTextContent('1');
    expect(figure('Notes Created')).toHaveTextContent('1');
    expect(screen.queryByText(/Ada/)).toBeNull();
  });
});
