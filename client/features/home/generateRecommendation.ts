// One generation of the recommendation, from prompt to card texts, logging each step; it never
// fails, since a failure is itself what the card then shows.
import { apiClient } from '../../core/apiClient';
import { readStream } from '../../core/stream';
import { homePaths, type HomeTask, type Recommendation } from './homeRecords';
import { cleanAnswer, failedRecommendation, recommendationOf } from './recommendationAnswer';
import { randomChoices, recommendationPrompt } from './recommendationPrompt';
import { recommendationStream } from './recommendationStream';

async function askAssistant(prompt: string): Promise<string> {
  console.log('[AI Rec] Calling:', `${apiClient.getBaseUrl()}${homePaths.recommendation}?stream=true`);
  let answer = '';
  await readStream(
    recommendationStream,
    { path: homePaths.recommendation, body: { role: 'user', content: prompt } },
    (event) => {
      if (event.type === 'token') answer += event.content ?? '';
    },
  );
  return answer;
}

export async function generateRecommendation(
  tasks: HomeTask[],
  notesCount: number,
  now = new Date(),
): Promise<Recommendation> {
  console.log('[AI Rec] Starting generation...');
  try {
    const answer = await askAssistant(recommendationPrompt(tasks, notesCount, now, randomChoices()));
    console.log('[AI Rec] Full AI response:', answer);
    if (!answer.trim()) throw new Error('Empty response from AI');
    const cleaned = cleanAnswer(answer);
    console.log('[AI Rec] Cleaned response:', cleaned);
    const parsed: unknown = JSON.parse(cleaned);
    console.log('[AI Rec] SUCCESS! Parsed:', parsed);
    return recommendationOf(parsed);
  } catch (failure) {
    console.error('[AI Rec] FAILED:', failure);
    return failedRecommendation(failure);
  }
}
