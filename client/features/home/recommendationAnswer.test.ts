import { describe, expect, it } from 'vitest';
import { cleanAnswer, failedRecommendation, recommendationOf } from './recommendationAnswer';

const object = '{"title": "Ship it", "description": "Now."}';

describe('cleanAnswer', () => {
  it.each([
    ['a bare object', object, object],
    ['an object in white space', `\n  ${object}  \n`, object],
    ['a fenced JSON block', '```json\n' + object + '\n```', object],
    ['a fenced block with CRLF line ends', '```json\r\n' + object + '\r\n```\r\n', object],
    ['a bare fence', '```\n' + object + '\n```', object],
    ['fences on one line', '```json' + object + '```', object],
    [
      'prose around a fence, left alone',
      'Here you go:\n```json\n' + object + '\n```',
      'Here you go:\n```json\n' + object + '\n```',
    ],
    ['backquotes inside a bare object, kept', '{"title": "``` x"}', '{"title": "``` x"}'],
  ])('%s', (_, answer, cleaned) => {
    expect(cleanAnswer(answer)).toBe(cleaned);
    if (cleaned === object) expect(JSON.parse(cleaned)).toEqual({ title: 'Ship it', description: 'Now.' });
  });

  it('leaves prose that no parser takes', () => {
    expect(() => JSON.parse(cleanAnswer('You should focus on the report today.'))).toThrow(SyntaxError);
  });
});

describe('recommendationOf', () => {
  const fallbackTitle = 'Focus on your highest priority task';
  const fallbackText = 'Review your task board and tackle the most urgent item first.';
  it.each([
    [{ title: 'A', description: 'B' }, 'A', 'B'],
    [{ title: '', description: 'B' }, fallbackTitle, 'B'],
    [{ description: 'B' }, fallbackTitle, 'B'],
    [{ title: 'A', description: 7 }, 'A', fallbackText],
    [null, fallbackTitle, fallbackText],
    ['just text', fallbackTitle, fallbackText],
    [[1, 2], fallbackTitle, fallbackText],
  ])('%j shows %s / %s', (parsed, title, description) => {
    expect(recommendationOf(parsed)).toEqual({ title, description });
  });
});

it('words a failure with its message, or "Unknown error"', () => {
  expect(failedRecommendation(new Error('Empty response from AI'))).toEqual({
    title: 'Unable to generate AI recommendation',
    description: 'Error: Empty response from AI. Check console for details.',
  });
  expect(failedRecommendation('thrown text').description).toBe('Error: Unknown error. Check console for details.');
});
