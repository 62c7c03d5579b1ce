import { act, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { emitChange } from '../../testing/fakeChangeStream';
import { fakeService, jsonResponse } from '../../testing/fakeFetch';
import { AnalyticsScreen } from './AnalyticsScreen';

const summary = {
  total: 3,
  by_status: { completed: 1, in_progress: 1, pending: 1 },
  by_priority: { urgent: 1, medium: 1, low: 1 },
  columns: [
    { id: 'todo', name: 'To Do', count: 2 },
    { id: 'done', name: 'Done', count: 1 },
  ],
  recent: [
    { id: 'a', title: 'Ship', description: 'x'.repeat(70), column_id: 'todo', priority: 'urgent', status: 'completed' },
    { id: 'b', title: 'Plan', column_id: 'todo', priority: 'medium', status: 'in_progress' },
    { id: 'c', title: 'Test', column_id: 'done', priority: 'low', status: 'pending' },
  ],
};

const group = (name: string) => within(screen.getByRole('group', { name }));

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe('AnalyticsScreen', { timeout: 30_000 }, () => {
  it('counts again behind the figures shown when a task is added elsewhere, not when a note is edited', async () => {
    let shown = summary;
    const { requests } = fakeService({
      'GET /api/tasks/summary': () => jsonResponse(200, shown),
      'GET /api/notes': () => jsonResponse(200, []),
      'GET /api/notes/collections': () => jsonResponse(200, []),
    });
    render(<AnalyticsScreen />);
    await screen.findByRole('heading', { name: 'Analytics' });
    const reads = () => requests.filter((r) => r.url.endsWith('/api/tasks/summary')).length;

    act(() => emitChange({ kind: 'note', id: 'n', op: 'updated', revision: 2 }));
    await act(() => new Promise((resolve) => setTimeout(resolve, 300)));
    expect(reads()).toBe(1);

    shown = { ...summary, total: 4, by_status: { ...summary.by_status, pending: 2 } };
    act(() => emitChange({ kind: 'task', id: 'd', op: 'created', revision: 1 }));
    await waitFor(() => expect(group('Total Tasks').getByText('4')).toBeInTheDocument());
    expect(reads()).toBe(2);
    expect(screen.queryByTestId('analytics-loading')).toBeNull();
  });

  it('shows the counted figures, and counts again on "Refresh"', async () => {
    const { requests } = fakeService({
      'GET /api/tasks/summary': () => jsonResponse(200, summary),
      'GET /api/notes': () => jsonResponse(200, { items: [{ id: 'n' }, { id: 'm' }] }),
      'GET /api/notes/collections': () => jsonResponse(200, [{ id: 'c' }]),
    });
    render(<AnalyticsScreen />);
    expect(screen.getByTestId('analytics-loading')).toBeInTheDocument();
    await screen.findByRole('heading', { name: 'Analytics' });

    expect(group('Total Tasks').getByText('3')).toBeInTheDocument();
    expect(group('Total Tasks').getByText('1 pending')).toBeInTheDocument();
    expect(group('Completed').getByText('33%')).toBeInTheDocument();
    expect(group('Notes Created').getByText('1 collections')).toBeInTheDocument();
    const [highCard, highRow] = screen.getAllByRole('group', { name: 'High Priority' });
    expect(within(highCard).getByText('needs attention')).toBeInTheDocument();
    expect(within(highRow).getByText('1 (33%)')).toBeInTheDocument();
    expect(screen.getByRole('img', { name: 'To Do: 2' })).toHaveStyle({ height: '150px' });
    expect(screen.getByRole('img', { name: 'Done: 1' })).toHaveStyle({ height: '75px' });
    expect(group('Medium Priority').getByText('1 (33%)')).toBeInTheDocument();
    expect(screen.getByText('x'.repeat(50))).toBeInTheDocument();
    expect(screen.getAllByText('No description')).toHaveLength(2);
    expect(group('Columns').getByText('2')).toBeInTheDocument();
    expect(group('Completion Rate').getByText('33%')).toBeInTheDocument();

    await userEvent.click(screen.getByRole('button', { name: 'Refresh' }));
    await screen.findByRole('heading', { name: 'Analytics' });
    expect(requests.filter((r) => r.url.endsWith('/api/tasks/summary'))).toHaveLength(2);
    expect(requests.some((r) => r.url.endsWith('/api/tasks'))).toBe(false);
  });

  it('keeps the zeros when one of the three reads fails', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    fakeService({
      'GET /api/tasks/summary': () => jsonResponse(200, summary),
      'GET /api/notes': () => jsonResponse(200, []),
      'GET /api/notes/collections': () => jsonResponse(500, { detail: 'Down' }),
    });
    render(<AnalyticsScreen />);
    await screen.findByRole('heading', { name: 'Analytics' });
    expect(group('Total Tasks').getByText('0 pending')).toBeInTheDocument();
    expect(screen.getByText('No columns found')).toBeInTheDocument();
    expect(screen.getByText('No tasks yet. Create your first task to see analytics.')).toBeInTheDocument();
    await waitFor(() => expect(error).toHaveBeenCalledWith('Failed to load analytics:', expect.any(Error)));
  });
});
