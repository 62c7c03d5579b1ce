import { act, render, renderHook, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { chunkedResponse, fakeService, jsonResponse, type Route } from '../../testing/fakeFetch';
import { sentBodies } from '../../testing/renderApp';
import { TaskAssistantPanel } from './TaskAssistantPanel';
import type { BoardColumn, BoardTask } from './taskRecords';
import { useTaskAssistant } from './useTaskAssistant';

const ui = userEvent.setup({ delay: null, pointerEventsCheck: 0 });
const card = (id: string, priority: string): BoardTask => ({
  id,
  title: `Task ${id}`,
  description: '',
  category: 'GENERAL',
  priority,
  progress: 0,
  revision: 1,
});
const deck: BoardColumn = {
  id: 'deck',
  title: 'On Deck',
  tasks: [card('a', 'urgent'), card('b', 'medium'), card('c', 'high')],
  revision: 1,
};
const subtasks = [
  { title: 'One', priority: 'high' },
  { title: 'Two', priority: 'low', description: 'd' },
  { title: 'Three', priority: 'medium' },
];
const line = (event: unknown) => `data: ${JSON.stringify(event)}\n`;

function Panel({ columns, onTaskCreated }: { columns: BoardColumn[]; onTaskCreated: () => void }) {
  const assistant = useTaskAssistant(columns, onTaskCreated);
  const tasks = columns.flatMap((c) => c.tasks);
  return <TaskAssistantPanel assistant={assistant} tasks={tasks} selectedTask={null} onOpenTask={() => undefined} />;
}

function show(routes: Record<string, Route>, columns = [deck]) {
  const service = fakeService(routes);
  const onTaskCreated = vi.fn();
  render(<Panel columns={columns} onTaskCreated={onTaskCreated} />);
  return { ...service, onTaskCreated };
}

let alert: ReturnType<typeof vi.spyOn>;
beforeEach(() => {
  alert = vi.spyOn(window, 'alert').mockImplementation(() => undefined);
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
});
afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe('TaskAssistantPanel', { timeout: 30_000 }, () => {
  it('breaks down the first "high" task, streams text, errors and suggestions, and adds them all', async () => {
    const created: unknown[] = [];
    const { requests, onTaskCreated } = show({
      'POST /api/tasks/ai/assist': () =>
        chunkedResponse([
          line({ type: 'token', content: 'Here ' }) + line({ type: 'token', content: 'you go' }),
          line({ type: 'ui', component: 'subtask_list', data: [{ title: 'old', priority: 'low' }] }),
          line({ type: 'ui', component: 'subtask_list', data: subtasks }),
          line({ type: 'error', content: 'late' }),
          'data: [DONE]\n',
        ]).response,
      'POST /api/tasks': (request) => {
        created.push(JSON.parse(request.body!));
        return jsonResponse(201, { id: `n${created.length}` });
      },
    });
    await ui.click(screen.getByRole('button', { name: 'Generate Task Breakdown' }));
    await waitFor(() => expect(screen.getByText(/Here you go/).textContent).toBe('Here you go\n\nError: late'));
    expect(sentBodies(requests, 'POST /api/tasks/ai/assist')).toEqual([{ action: 'breakdown', task_id: 'c' }]);
    expect(screen.getByRole('heading', { name: 'Task Breakdown' })).toBeInTheDocument();

    await ui.click(screen.getByRole('button', { name: 'Add All 3 Tasks' }));
    expect(await screen.findByText('Successfully added 3 tasks to "On Deck"!')).toBeInTheDocument();
    expect(created).toEqual([
      { title: 'One', description: '', column_id: 'deck', priority: 'high', status: 'pending', position: 0 },
      { title: 'Two', description: 'd', column_id: 'deck', priority: 'low', status: 'pending', position: 0 },
      { title: 'Three', description: '', column_id: 'deck', priority: 'medium', status: 'pending', position: 0 },
    ]);
    expect(onTaskCreated).toHaveBeenCalledOnce();
    expect(screen.queryByText('Suggested Subtasks (3)')).not.toBeInTheDocument();
  });

  it('stops adding at the first refusal and keeps the suggestions', async () => {
    let creates = 0;
    const { onTaskCreated } = show({
      'POST /api/tasks/ai/assist': () =>
        chunkedResponse([line({ type: 'ui', component: 'subtask_list', data: subtasks })]).response,
      'POST /api/tasks': () => (++creates === 2 ? jsonResponse(500, { detail: 'full' }) : jsonResponse(201, {})),
    });
    await ui.click(screen.getByRole('button', { name: 'Generate Task Breakdown' }));
    await ui.click(await screen.findByRole('button', { name: 'Add All 3 Tasks' }));
    await waitFor(() => expect(alert).toHaveBeenCalledWith('Failed to create subtasks'));
    expect(creates).toBe(2);
    expect(onTaskCreated).not.toHaveBeenCalled();
    expect(screen.getByText('Suggested Subtasks (3)')).toBeInTheDocument();
  });

  it('a newer request aborts the running one, which ends silently without ending the newer', async () => {
    const first = chunkedResponse([line({ type: 'token', content: 'first' })], { keepOpen: true });
    const second = chunkedResponse([line({ type: 'token', content: 'second' })], { keepOpen: true });
    const answers = [first.response, second.response];
    fakeService({ 'POST /api/tasks/ai/assist': () => answers.shift()! });
    // The panel disables its controls while busy, so the hook is driven directly here.
    const { result } = renderHook(() => useTaskAssistant([deck], () => undefined));
    act(() => void result.current.runAssist('prioritize'));
    await waitFor(() => expect(result.current.message).toBe('first'));
    act(() => void result.current.runAssist('summarize'));
    await waitFor(() => expect(result.current.message).toBe('second'));
    await first.drained;
    expect(result.current.busy).toBe(true);
    expect(result.current.mode).toBe('summarize');
    expect(console.error).not.toHaveBeenCalled();
  });

  it('sends a question untrimmed, refuses blanks, and shows a refused answer as an error', async () => {
    const { requests } = show({ 'POST /api/tasks/ai/assist': () => jsonResponse(503, {}) });
    const field = screen.getByRole('textbox', { name: 'Ask Wexly' });
    await ui.type(field, '   ');
    expect(screen.getByRole('button', { name: 'Send' })).toBeDisabled();
    await ui.clear(field);
    await ui.type(field, '  why?  {Enter}');
    expect(await screen.findByText('Error: HTTP 503')).toBeInTheDocument();
    expect(sentBodies(requests, 'POST /api/tasks/ai/assist')).toEqual([{ action: 'chat', prompt: '  why?  ' }]);
    expect(screen.getByText('Wexly Response')).toBeInTheDocument();
    await ui.click(screen.getByRole('button', { name: 'Clear' }));
    expect(screen.getByText('High Impact Tasks')).toBeInTheDocument();
  });

  it('with no tasks: the breakdown explains, and "Prioritize" and "Summarize" are disabled', async () => {
    const { requests } = show({}, [{ id: 'deck', title: 'On Deck', tasks: [], revision: 1 }]);
    expect(screen.getByText('No tasks yet. Create one to get started!')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Prioritize' })).toBeDisabled();
    expect(screen.getByRole('button', { name: 'Summarize' })).toBeDisabled();
    await ui.click(screen.getByRole('button', { name: 'Generate Task Breakdown' }));
    expect(screen.getByText('No tasks available to break down. Create a task first.')).toBeInTheDocument();
    expect(screen.getByText('AI Result')).toBeInTheDocument();
    expect(requests).toHaveLength(0);
  });
});
