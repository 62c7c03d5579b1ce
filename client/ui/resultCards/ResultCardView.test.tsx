import { render, screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { describe, expect, it, vi } from 'vitest';
import { ResultCardView } from './ResultCardView';
import { SubtaskListCard } from './SubtaskListCard';

const ui = userEvent.setup({ delay: null, pointerEventsCheck: 0 });

describe('ResultCardView', () => {
  it.each([
    ['task_list', 'No tasks found.'],
    ['note_list', 'No notes found.'],
    ['knowledge_results', 'No relevant documents found.'],
    ['action_items', 'No action items found.'],
    ['subtask_list', 'No subtasks generated.'],
  ])('%s with no records says %s', (component, text) => {
    const { container } = render(<ResultCardView component={component} data={[]} />);
    expect(container).toHaveTextContent(text);
    render(<ResultCardView component={component} data={{ not: 'a list' }} />);
    expect(screen.getAllByText(text)).toHaveLength(2);
  });

  it('groups tasks by column, then status, then "Other", in order of first appearance; a row opens its task', async () => {
    const onOpenTask = vi.fn();
    const tasks = [
      { id: '1', title: 'a', priority: 'urgent', column_name: 'A' },
      { id: '2', title: 'b', priority: 'low', column_name: 'B' },
      { id: '3', title: 'c', priority: 'high', column_name: 'A', due_date: '2026-01-02' },
      { id: '4', title: 'd', priority: 'medium', status: 'in_progress' },
      { id: '5', title: 'e', priority: 'medium' },
    ];
    render(<ResultCardView component="task_list" data={tasks} onOpenTask={onOpenTask} />);
    const groups = screen
      .getAllByRole('heading')
      .map((h) => [h.textContent, h.parentElement!.querySelectorAll('button').length]);
    expect(groups).toEqual([
      ['A', 2],
      ['B', 1],
      ['in_progress', 1],
      ['Other', 1],
    ]);
    expect(within(screen.getByRole('button', { name: /^a/ })).getByText('Urgent').className).toMatch(/bg-red-500/);
    expect(screen.getAllByText(/\d+\/\d+\/\d{4}/)).toHaveLength(1);
    await ui.click(screen.getByRole('button', { name: /^c/ }));
    expect(onOpenTask).toHaveBeenCalledWith('3');
  });

  it('cuts a note to 100 characters plus "..." even when shorter', () => {
    render(
      <ResultCardView
        component="note_list"
        data={[
          { id: 'n', title: 'Short', content: 'hi' },
          { id: 'm', title: 'Long', content: 'x'.repeat(150) },
        ]}
      />,
    );
    expect(screen.getByText('hi...')).toBeInTheDocument();
    expect(screen.getByText(`${'x'.repeat(100)}...`)).toBeInTheDocument();
  });

  it('names chips by name, then title, then "Untitled", and shows unknown cards as indented JSON', () => {
    render(<ResultCardView component="collection_list" data={[{ name: 'N' }, { title: 'T' }, {}]} />);
    expect(screen.getAllByText(/^(N|T|Untitled)$/).map((chip) => chip.textContent)).toEqual(['N', 'T', 'Untitled']);
    const { container } = render(<ResultCardView component="mystery" data={{ a: [1] }} />);
    expect(container.querySelector('pre')!.textContent).toBe('{\n  "a": [\n    1\n  ]\n}');
  });

  it('in the chat (no create actions) shows no create buttons; an item without priority has the medium edge', () => {
    const { container } = render(
      <>
        <ResultCardView component="action_items" data={[{ text: 'do' }]} />
        <ResultCardView component="subtask_list" data={[{ title: 's', priority: 'low' }]} />
      </>,
    );
    expect(screen.queryByRole('button')).not.toBeInTheDocument();
    expect(container.querySelector('.border-l-orange-500')).toHaveTextContent('do');
  });
});

describe('SubtaskListCard', () => {
  const thirteen = Array.from({ length: 13 }, (_, i) => ({ title: `s${i + 1}`, priority: 'high' as const }));

  it('numbers from "01", adds all or one, and shows "Adding..." while adding', async () => {
    const onCreateAll = vi.fn();
    const onCreateOne = vi.fn();
    const { rerender } = render(
      <SubtaskListCard data={thirteen} onCreateAll={onCreateAll} onCreateOne={onCreateOne} />,
    );
    expect(screen.getByText('01')).toBeInTheDocument();
    expect(screen.getByText('13')).toBeInTheDocument();
    expect(screen.getByText('Suggested Subtasks (13)')).toBeInTheDocument();
    await ui.click(screen.getByRole('button', { name: 'Add All 13 Tasks' }));
    expect(onCreateAll).toHaveBeenCalledWith(thirteen);
    await ui.click(screen.getByRole('button', { name: 'Add this task: s2' }));
    expect(onCreateOne).toHaveBeenCalledWith(thirteen[1]);
    rerender(<SubtaskListCard data={thirteen} onCreateAll={onCreateAll} adding />);
    expect(screen.getByRole('button', { name: 'Adding...' })).toBeDisabled();
  });
});
