// The task assistant's state and requests. It lives with the board screen, so the board's
// reloads leave the panel's answer, suggestions and mode as they were.
import { useState } from 'react';
import { readStream } from '../../core/stream';
import type { StreamEvent } from '../../core/shapes';
import { recordsOf, type SubtaskSuggestion } from '../../ui/resultCards';
import { useRestartableRequest } from '../../ui/useRestartableRequest';
import { addAllSubtasks, subtaskRequest, successText } from './addSubtasks';
import { taskAssistStream } from './taskAssistStream';
import { taskPaths, type BoardColumn, type TaskAssistAction, type TaskAssistRequest } from './taskRecords';
import { tasksService } from './tasksService';

export type AssistMode = TaskAssistAction | null;

export function useTaskAssistant(columns: BoardColumn[], onTaskCreated: () => void) {
  // Leaving the board lets a running answer finish; only a newer request aborts it.
  const request = useRestartableRequest({ abortOnUnmount: false });
  const [message, setMessage] = useState('');
  const [suggestions, setSuggestions] = useState<SubtaskSuggestion[]>([]);
  const [mode, setMode] = useState<AssistMode>(null);
  const [adding, setAdding] = useState(false);

  function apply(event: StreamEvent) {
    if (event.type === 'token') setMessage((text) => text + (event.content ?? ''));
    else if (event.type === 'ui') setSuggestions(recordsOf<SubtaskSuggestion>(event.data));
    else if (event.type === 'error') setMessage((text) => `${text}\n\nError: ${event.content ?? ''}`);
  }

  async function runAssist(action: TaskAssistAction, taskId?: string, prompt?: string) {
    setMessage('');
    setSuggestions([]);
    setMode(action);
    const body: TaskAssistRequest = { action };
    if (taskId !== undefined) body.task_id = taskId;
    if (prompt !== undefined) body.prompt = prompt;
    await request.run(
      (signal) => readStream(taskAssistStream, { path: taskPaths.assist, body, signal }, apply),
      (failure) => {
        console.error('Tasks AI Error:', failure);
        setMessage(`Error: ${failure instanceof Error ? failure.message : String(failure)}`);
      },
    );
  }

  function clear() {
    setMessage('');
    setSuggestions([]);
    setMode(null);
  }

  async function addAll(list: SubtaskSuggestion[]) {
    const first = columns[0];
    if (!first) return window.alert('No columns available');
    setAdding(true);
    try {
      await addAllSubtasks(list, first);
      setSuggestions([]);
      setMessage(successText(list.length, first));
      onTaskCreated();
    } catch (failure) {
      console.error('Failed to create subtasks:', failure);
      window.alert('Failed to create subtasks');
    } finally {
      setAdding(false);
    }
  }

  async function addOne(subtask: SubtaskSuggestion) {
    const first = columns[0];
    if (!first) return window.alert('No columns available');
    try {
      await tasksService.createTask(subtaskRequest(subtask, first));
      setSuggestions((list) => list.filter((item) => item.title !== subtask.title));
      onTaskCreated();
    } catch (failure) {
      console.error('Failed to create subtask:', failure);
      window.alert('Failed to create subtask');
    }
  }

  return { busy: request.busy, message, setMessage, suggestions, mode, adding, runAssist, clear, addAll, addOne };
}

export type TaskAssistant = ReturnType<typeof useTaskAssistant>;
