// Turns the assistant's answer text into the card's title and description, and any failure into
// the card's failure texts.
import type { Recommendation } from './homeRecords';

export const FAILURE_TITLE = 'Unable to generate AI recommendation';
const FALLBACK: Recommendation = {
  title: 'Focus on your highest priority task',
  description: 'Review your task board and tackle the most urgent item first.',
};

/** Strips a Markdown fence ("```json" or a bare "```") around the object; prose is left as it is. */
export function cleanAnswer(answer: string): string {
  let text = answer.trim();
  if (text.startsWith('```')) text = text.replace(/```json\n?/g, '').replace(/```/g, '');
  return text.trim();
}

function textMember(record: unknown, name: 'title' | 'description'): string {
  const value = record !== null && typeof record === 'object' ? (record as Record<string, unknown>)[name] : undefined;
  return typeof value === 'string' ? value : '';
}

/** The parsed answer's texts, each replaced by its fallback when missing or empty. */
export function recommendationOf(parsed: unknown): Recommendation {
  return {
    title: textMember(parsed, 'title') || FALLBACK.title,
    description: textMember(parsed, 'description') || FALLBACK.description,
  };
}

export function failedRecommendation(failure: unknown): Recommendation {
  const message = failure instanceof Error && failure.message ? failure.message : 'Unknown error';
  return { title: FAILURE_TITLE, description: `Error: ${message}. Check console for details.` };
}
