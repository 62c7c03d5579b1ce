import { describe, expect, it } from 'vitest';
import { buildBoard, createdCard, progressOf, toBoardTask, updateRequestOf } from './boardMapping';
import type { BoardTask, Task } from './taskRecords';

const task = (changes: Partial<Task> = {}): Task => ({
  id: 't1',
  title: 'Write',
  column_id: 'c1',
  priority: 'high',
  status: 'pending',
  position: 0,
  revision: 1,
  ...changes,
});

describe('service task to board card', () => {
  it.each([
    ['in_progress', undefined, 50],
    ['completed', undefined, 100],
    ['pending', undefined, 0],
    ['archived', undefined, 0],
    [undefined, undefined, 0],
    ['in_progress', 37, 37],
    ['completed', 100, 100],
    // A kept number that contradicts the status loses to the status.
    ['completed', 37, 100],
    ['pending', 40, 0],
    ['in_progress', 0, 50],
    ['in_progress', 120, 50],
    ['in_progress', 37.5, 50],
  ])('status %s with progress %s shows %i %%', (status, progress, shown) => {
    expect(progressOf({ status: status as Task['status'], progress })).toBe(shown);
  });

  it.each([
    ['backend', 'BACKEND'],
    ['', 'GENERAL'],
    [undefined, 'GENERAL'],
    [null, 'GENERAL'],
  ])('category %j shows %s', (category, label) => {
    expect(toBoardTask(task({ category })).category).toBe(label);
  });

  it('fills a missing description with the empty text, keeps an odd priority and sets no empty deadline', () => {
    expect(toBoardTask(task({ priority: 'whenever' as Task['priority'], due_date: '' }))).toEqual({
      id: 't1',
      title: 'Write',
      description: '',
      category: 'GENERAL',
      priority: 'whenever',
      progress: 0,
      revision: 1,
    });
    expect(toBoardTask(task({ due_date: '2026-03-05T09:00:00Z' })).deadline).toBe('2026-03-05T09:00:00Z');
  });

  it('keeps the service order of columns and tasks and leaves out tasks of unknown columns', () => {
    const board = buildBoard(
      [
        { id: 'b', name: 'Second', position: 1, revision: 1 },
        { id: 'a', name: 'First', position: 0, revision: 1 },
      ],
      [
        task({ id: '1', column_id: 'a', position: 5 }),
        task({ id: '2', column_id: 'zz' }),
        task({ id: '3', column_id: 'a', position: 0 }),
        task({ id: '4', column_id: 'b' }),
      ],
    );
    expect(board.map((c) => [c.title, c.tasks.map((t) => t.id)])).toEqual([
      ['Second', ['4']],
      ['First', ['1', '3']],
    ]);
  });

  it('a created card takes the dialog category and starts at 0 %', () => {
    expect(createdCard(task({ due_date: '2026-01-02' }), '')).toMatchObject({
      category: 'GENERAL',
      progress: 0,
      description: '',
      deadline: '2026-01-02',
    });
    expect(createdCard(task(), 'OPS').category).toBe('OPS');
  });
});

describe('board card to update request', () => {
  const card: BoardTask = {
    id: 't1',
    title: 'T',
    description: 'D',
    category: 'OPS',
    priority: 'urgent',
    progress: 0,
    revision: 1,
  };

  it.each([
    [0, 'pending'],
    [1, 'in_progress'],
    [37, 'in_progress'],
    [99, 'in_progress'],
    [100, 'completed'],
  ])('progress %i is sent with status %s and kept exactly', (progress, status) => {
    expect(updateRequestOf({ ...card, progress })).toMatchObject({ progress, status });
  });

  it('sends the category and clears an emptied deadline with null', () => {
    expect(updateRequestOf(card)).toEqual({
      title: 'T',
      description: 'D',
      priority: 'urgent',
      category: 'OPS',
      status: 'pending',
      progress: 0,
      due_date: null,
    });
    expect(updateRequestOf({ ...card, deadline: '2026-05-01' }).due_date).toBe('2026-05-01');
  });
});
