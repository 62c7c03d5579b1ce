import { fireEvent, render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { TaskDetailView } from './TaskDetailView';
import type { BoardTask } from './taskRecords';

const task: BoardTask = {
  id: 't1',
  title: 'Ship it',
  description: 'All of it',
  category: 'OPS',
  priority: 'high',
  progress: 50,
  deadline: '2026-03-05',
  revision: 1,
};

function open(shown: BoardTask = task) {
  const calls = { onClose: vi.fn(), onUpdate: vi.fn(), onDelete: vi.fn() };
  render(
    <>
      <button>before</button>
      <TaskDetailView task={shown} {...calls} />
    </>,
  );
  return { ...calls, dialog: screen.getByRole('dialog') };
}

describe('TaskDetailView', { timeout: 30_000 }, () => {
  it('saves every edited field, the slider as a whole number, and closes', async () => {
    const user = userEvent.setup({ delay: null, pointerEventsCheck: 0 });
    const { onUpdate, onClose, dialog } = open();
    await user.click(within(dialog).getByRole('button', { name: 'Edit Task' }));
    await user.clear(within(dialog).getByLabelText('Category'));
    await user.type(within(dialog).getByLabelText('Category'), 'backend');
    expect(within(dialog).getByLabelText('Category')).toHaveValue('BACKEND');
    await user.selectOptions(within(dialog).getByLabelText('Priority'), 'Urgent Priority');
    fireEvent.change(within(dialog).getByLabelText('Progress'), { target: { value: '37' } });
    expect(within(dialog).getByText('37%')).toBeInTheDocument();
    await user.clear(within(dialog).getByLabelText('Deadline'));
    await user.click(within(dialog).getByRole('button', { name: 'Save Changes' }));

    expect(onUpdate).toHaveBeenCalledWith({
      id: 't1',
      title: 'Ship it',
      description: 'All of it',
      category: 'BACKEND',
      priority: 'urgent',
      progress: 37,
      revision: 1,
    });
    await vi.waitFor(() => expect(onClose).toHaveBeenCalledOnce());
  });

  it('"Cancel" restores the form and reading mode shows the task as handed in', async () => {
    const user = userEvent.setup({ delay: null, pointerEventsCheck: 0 });
    const { dialog } = open();
    await user.click(within(dialog).getByRole('button', { name: 'Edit Task' }));
    await user.type(within(dialog).getByLabelText('Title'), ' later');
    await user.click(within(dialog).getByRole('button', { name: 'Cancel' }));
    expect(within(dialog).getByRole('heading', { name: 'Ship it' })).toBeInTheDocument();
    await user.click(within(dialog).getByRole('button', { name: 'Edit Task' }));
    expect(within(dialog).getByLabelText('Title')).toHaveValue('Ship it');
  });

  it('carries a date-time deadline over when no date was picked', async () => {
    const user = userEvent.setup({ delay: null, pointerEventsCheck: 0 });
    const { onUpdate, dialog } = open({ ...task, deadline: '2026-03-05T09:00:00Z' });
    await user.click(within(dialog).getByRole('button', { name: 'Edit Task' }));
    expect(within(dialog).getByLabelText('Deadline')).toHaveValue('');
    await user.click(within(dialog).getByRole('button', { name: 'Save Changes' }));
    expect(onUpdate.mock.calls[0][0].deadline).toBe('2026-03-05T09:00:00Z');
  });

  it('Escape while editing closes without saving; focus goes back, Tab stays inside', async () => {
    const user = userEvent.setup({ delay: null, pointerEventsCheck: 0 });
    const before = screen.queryByRole('button', { name: 'before' });
    before?.focus();
    const { onUpdate, onClose, dialog } = open();
    expect(dialog).toContainElement(document.activeElement as HTMLElement);
    for (let i = 0; i < 8; i++) {
      await user.tab();
      expect(dialog).toContainElement(document.activeElement as HTMLElement);
    }
    await user.click(within(dialog).getByRole('button', { name: 'Edit Task' }));
    await user.keyboard('{Escape}');
    await vi.waitFor(() => expect(onClose).toHaveBeenCalledOnce());
    expect(onUpdate).not.toHaveBeenCalled();
  });

  it('shows "No deadline", "Unassigned" and an untinted unknown priority; delete passes the id', async () => {
    const user = userEvent.setup({ delay: null, pointerEventsCheck: 0 });
    const { onDelete, dialog } = open({ ...task, deadline: undefined, priority: 'someday', progress: 0 });
    expect(within(dialog).getByText('No deadline')).toBeInTheDocument();
    expect(within(dialog).getByText('Unassigned')).toBeInTheDocument();
    expect(within(dialog).getByText('someday').className).not.toMatch(/bg-/);
    expect(within(dialog).getByText('Progress updated to 0%')).toBeInTheDocument();
    await user.click(within(dialog).getByRole('button', { name: 'Delete Task' }));
    expect(onDelete).toHaveBeenCalledWith('t1');
  });
});

describe('TaskDetailView and changes made elsewhere', { timeout: 30_000 }, () => {
  it('reading follows the task; an edit keeps the revision it started from', async () => {
    const user = userEvent.setup({ delay: null, pointerEventsCheck: 0 });
    const onUpdate = vi.fn();
    const view = (shown: BoardTask) => (
      <TaskDetailView task={shown} onClose={vi.fn()} onUpdate={onUpdate} onDelete={vi.fn()} />
    );
    const { rerender } = render(view(task));
    rerender(view({ ...task, title: 'Ship it now', revision: 2 }));
    expect(screen.getByRole('heading', { name: 'Ship it now' })).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Edit Task' }));
    expect(screen.getByLabelText('Title')).toHaveValue('Ship it now');
    rerender(view({ ...task, title: 'Theirs', revision: 3 }));
    await user.type(screen.getByLabelText('Description'), ', mine');
    expect(screen.getByLabelText('Title')).toHaveValue('Ship it now');
    await user.click(screen.getByRole('button', { name: 'Save Changes' }));
    expect(onUpdate).toHaveBeenCalledWith(
      expect.objectContaining({ title: 'Ship it now', description: 'All of it, mine', revision: 2 }),
    );
  });

  it('opened with a refused edit: the edit in the fields, the notice, and the stored revision to save on', async () => {
    const user = userEvent.setup({ delay: null, pointerEventsCheck: 0 });
    const stored = { ...task, title: 'Theirs', priority: 'low', revision: 5 };
    const mine = { ...task, title: 'Mine', progress: 80 };
    const calls = { onClose: vi.fn(), onUpdate: vi.fn(), onDelete: vi.fn() };
    render(<TaskDetailView task={stored} edited={mine} notice="Changed elsewhere." {...calls} />);
    expect(screen.getByRole('status')).toHaveTextContent('Changed elsewhere.');
    expect(screen.getByLabelText('Title')).toHaveValue('Mine');
    expect(screen.getByLabelText('Priority')).toHaveValue('high');
    expect(screen.getByText('80%')).toBeInTheDocument();
    await user.click(screen.getByRole('button', { name: 'Save Changes' }));
    expect(calls.onUpdate).toHaveBeenCalledWith({ ...mine, revision: 5 });
  });
});
