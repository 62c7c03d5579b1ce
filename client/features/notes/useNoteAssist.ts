// Runs one note assistant request at a time: a newer request aborts the one still streaming, so
// two answers never write into one result.
import { useState } from 'react';
import { readStream } from '../../core/stream';
import { useRestartableRequest } from '../../ui/useRestartableRequest';
import { noteAssistStream } from './noteAssistStream';
import { notePaths, type NoteAssistAction, type NoteAssistRequest } from './noteRecords';
import { toActionItems, type ActionItem } from './noteTasks';

export type AssistInput = { title: string; content: string; held: string };

export function assistBody(action: NoteAssistAction, input: AssistInput, prompt?: string): NoteAssistRequest {
  const body: NoteAssistRequest = { action, content: `Title: ${input.title}\n\n${input.content}` };
  if (input.held) body.selected_text = input.held;
  if (action === 'custom' && prompt !== undefined) body.custom_prompt = prompt;
  return body;
}

export function useNoteAssist() {
  const request = useRestartableRequest();
  const [result, setResult] = useState('');
  const [actionItems, setActionItems] = useState<ActionItem[]>([]);
  /** Whether the answer is about a held selection: it may then take that selection's place. */
  const [forSelection, setForSelection] = useState(false);

  async function run(action: NoteAssistAction, input: AssistInput, prompt?: string) {
    setResult('');
    setActionItems([]);
    setForSelection(input.held !== '');
    let text = '';
    await request.run(
      (signal) =>
        readStream(
          noteAssistStream,
          { path: notePaths.assist, body: assistBody(action, input, prompt), signal },
          (event) => {
            if (event.type === 'token') {
              text += event.content ?? '';
              setResult(text);
            } else if (event.type === 'error') {
              setResult(`Error: ${event.content ?? ''}`);
            } else if (event.type === 'ui') {
              setActionItems(toActionItems(event.data));
            }
          },
        ),
      (error) => {
        console.error('AI Error:', error);
        setResult('Failed to get AI response. Please try again.');
      },
    );
  }

  return { processing: request.busy, result, setResult, actionItems, setActionItems, forSelection, run };
}
