// Runs one note assistant request at a time: a newer request aborts the one still streaming, so
// two answers never write into one result.
import { useEffect, useRef, useState } from 'react';
import { isAbortError, readStream } from '../../core/stream';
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
  const [processing, setProcessing] = useState(false);
  const [result, setResult] = useState('');
  const [actionItems, setActionItems] = useState<ActionItem[]>([]);
  const running = useRef<AbortController | null>(null);

  useEffect(() => () => running.current?.abort(), []);

  async function run(action: NoteAssistAction, input: AssistInput, prompt?: string) {
    running.current?.abort();
    const controller = new AbortController();
    running.current = controller;
    setProcessing(true);
    setResult('');
    setActionItems([]);
    let text = '';
    try {
      await readStream(
        noteAssistStream,
        { path: notePaths.assist, body: assistBody(action, input, prompt), signal: controller.signal },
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
      );
    } catch (error) {
      if (isAbortError(error)) return;
      console.error('AI Error:', error);
      setResult('Failed to get AI response. Please try again.');
    } finally {
      if (running.current === controller) {
        running.current = null;
        setProcessing(false);
      }
    }
  }

  return { processing, result, setResult, actionItems, setActionItems, run };
}
