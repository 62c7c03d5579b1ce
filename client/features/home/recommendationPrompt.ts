// The prompt the dashboard writes for its recommendation: the user's workload in figures and titles,
// the moment, and a random focus and seed so that each generation asks for something new.
import { byDueDate } from './dueOrder';
import { isHighPriority, type HomeTask } from './homeRecords';

export const FOCUSES = [
  'productivity',
  'deep work',
  'quick wins',
  'important tasks',
  'urgent items',
  'planning ahead',
] as const;

/** The last line: the service's engines recognise the prompt by it, so it never changes. */
export const ANSWER_TEMPLATE =
  '{"title": "Short action title (max 8 words)", "description": "Brief explanation why this is important now (max 30 words)"}';

export interface PromptChoices {
  focus: string;
  seed: number;
}

export function randomChoices(random: () => number = Math.random): PromptChoices {
  return { seed: Math.floor(random() * 1000), focus: FOCUSES[Math.floor(random() * FOCUSES.length)] };
}

const titles = (tasks: HomeTask[]) => tasks.map((task) => task.title).join(', ') || 'None';

export function recommendationPrompt(tasks: HomeTask[], notesCount: number, now: Date, choices: PromptChoices): string {
  const highPriority = tasks.filter(isHighPriority);
  const pending = tasks.filter((task) => task.status === 'pending');
  return [
    "You are a productivity coach. Based on this user's current work context, give ONE specific, actionable recommendation for what they should focus on RIGHT NOW.",
    '',
    `IMPORTANT: Give a DIFFERENT and UNIQUE recommendation each time. Focus on ${choices.focus}. Be creative and specific. Random seed: ${choices.seed}`,
    '',
    'Context:',
    `- Total tasks: ${tasks.length}`,
    `- High priority tasks: ${highPriority.length}`,
    `- Pending tasks: ${pending.length}`,
    `- Notes created: ${notesCount}`,
    `- Upcoming deadlines: ${titles(byDueDate(tasks).slice(0, 3))}`,
    `- High priority task titles: ${titles(highPriority.slice(0, 5))}`,
    `- Current time: ${now.toLocaleTimeString()}`,
    `- Day: ${now.toLocaleDateString('en-US', { weekday: 'long' })}`,
    '',
    "Based on the time of day and their workload, suggest something practical. If it's morning, suggest planning or tackling hard tasks. If afternoon, suggest focused work. If evening, suggest wrapping up or planning tomorrow.",
    '',
    'Respond in this exact JSON format only, no markdown:',
    ANSWER_TEMPLATE,
  ].join('\n');
}
