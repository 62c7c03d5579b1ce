// The canned exchanges of "Demo Fill" and the welcome suggestions: nothing is sent to the service.

export const REPLY_DELAY_MS = 1000;

export const DEMO_QUESTION =
  'Analyze the following dataset for anomalies regarding the Q4 revenue drop. Focus on the October server outage correlation.';
export const DEMO_ANSWER =
  'I have analyzed the provided dataset. The data indicates a direct correlation between the infrastructure downtime and revenue loss.';

export function suggestionExchange(title: string): { question: string; answer: string } {
  const topic = title.toLowerCase();
  return {
    question: `Help me ${topic}`,
    answer: `I'd be happy to help you ${topic}. What specific task do you have in mind?`,
  };
}
