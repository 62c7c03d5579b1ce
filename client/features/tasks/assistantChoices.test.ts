import { describe, expect, it } from 'vitest';
import { breakdownTarget, topThree } from './assistantChoices';
import type { BoardTask } from './taskRecords';

const cards = (...priorities: string[]): BoardTask[] =>
  priorities.map((priority, i) => ({
    id: `${i}`,
    title: `${priority}${i}`,
    description: '',
    category: 'GENERAL',
    priority,
    progress: 0,
    revision: 1,
  }));

describe('the most pressing three', () => {
  it.each([
    [
      ['low', 'urgent', 'medium', 'high', 'urgent'],
      ['urgent1', 'urgent4', 'high3'],
    ],
    [
      ['medium', 'low'],
      ['medium0', 'low1'],
    ],
    [
      ['odd', 'low', 'medium', 'medium'],
      ['medium2', 'medium3', 'low1'],
    ],
    [
      ['low', 'low', 'low', 'low'],
      ['low0', 'low1', 'low2'],
    ],
    [
      ['medium', 'medium', 'medium', 'medium', 'high', 'low', 'urgent'],
      ['urgent6', 'high4', 'medium0'],
    ],
    [[], []],
  ])('%j gives %j', (priorities, titles) => {
    expect(topThree(cards(...priorities)).map((t) => t.title)).toEqual(titles);
  });
});

describe('the task a breakdown is for', () => {
  it.each([
    [['urgent', 'medium', 'high'], null, '2'],
    [['urgent', 'medium'], null, '0'],
    [['urgent', 'high'], '0', '0'],
    [[], null, undefined],
  ])('%j with %s open picks %s', (priorities, open, id) => {
    const tasks = cards(...priorities);
    const selected = tasks.find((t) => t.id === open) ?? null;
    expect(breakdownTarget(tasks, selected)?.id).toBe(id);
  });
});
