import { expect, it } from 'vitest';
import type { HomeTask } from './homeRecords';
import { ANSWER_TEMPLATE, FOCUSES, randomChoices, recommendationPrompt } from './recommendationPrompt';

const monday = new Date(2026, 10, 9, 9, 5, 7);
const context = (prompt: string) => prompt.split('\n').slice(4, 13);

it('writes the counts, "None" and the moment for an empty workspace, and ends with the template', () => {
  const prompt = recommendationPrompt([], 0, monday, { focus: 'deep work', seed: 42 });
  const lines = prompt.split('\n');
  expect(lines).toHaveLength(18);
  expect(lines[2]).toBe(
    'IMPORTANT: Give a DIFFERENT and UNIQUE recommendation each time. Focus on deep work. Be creative and specific. Random seed: 42',
  );
  expect(context(prompt)).toEqual([
    'Context:',
    '- Total tasks: 0',
    '- High priority tasks: 0',
    '- Pending tasks: 0',
    '- Notes created: 0',
    '- Upcoming deadlines: None',
    '- High priority task titles: None',
    `- Current time: ${monday.toLocaleTimeString()}`,
    '- Day: Monday',
  ]);
  expect([lines[1], lines[3], lines[13], lines[15]]).toEqual(['', '', '', '']);
  expect(lines[17]).toBe(ANSWER_TEMPLATE);
});

it('names the three earliest deadlines, completed ones too, and the first five high-priority titles', () => {
  const task = (title: string, fields: Partial<HomeTask> = {}): HomeTask => ({
    id: title,
    title,
    priority: 'high',
    status: 'pending',
    revision: 1,
    ...fields,
  });
  const tasks = [
    task('H1', { due_date: '2026-11-20' }),
    task('H2', { status: 'completed', due_date: '2026-11-01' }),
    task('H3', { priority: 'urgent', status: 'in_progress' }),
    task('H4'),
    task('H5', { due_date: '2026-11-12' }),
    task('H6'),
    task('L1', { priority: 'low', due_date: '2026-11-10' }),
  ];
  expect(context(recommendationPrompt(tasks, 4, monday, { focus: 'quick wins', seed: 0 })).slice(1, 7)).toEqual([
    '- Total tasks: 7',
    '- High priority tasks: 6',
    '- Pending tasks: 5',
    '- Notes created: 4',
    '- Upcoming deadlines: H2, L1, H5',
    '- High priority task titles: H1, H2, H3, H4, H5',
  ]);
});

it('draws the seed from 0 to 999 and the focus from the six', () => {
  expect(randomChoices(() => 0)).toEqual({ seed: 0, focus: FOCUSES[0] });
  expect(randomChoices(() => 0.9999)).toEqual({ seed: 999, focus: 'planning ahead' });
});
