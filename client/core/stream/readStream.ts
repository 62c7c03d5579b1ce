// Sends one streamed assistant request and hands its "data:" lines to the caller as typed events,
// in order, as they arrive.
import { apiClient } from '../apiClient';
import type { StreamEvent } from '../shapes';
import type { StreamProfile } from './streamProfile';
import { toStreamEvent } from './streamEvent';
import { openStream, readLines, type LineOutcome } from './lineReader';

export interface StreamRequest {
  /** The path without the "stream=true" query; the profile adds it where it belongs. */
  path: string;
  body: unknown;
  signal?: AbortSignal;
}

const DONE = '[DONE]';

/** True for the error with which an aborted stream ends; callers end quietly on it. */
export function isAbortError(error: unknown): boolean {
  // By name: the engine's DOMException need not share this realm's Error prototype.
  return typeof error === 'object' && error !== null && (error as { name?: unknown }).name === 'AbortError';
}

function requestUrl(profile: StreamProfile, path: string): string {
  const query = profile.streamQuery ? `${path.includes('?') ? '&' : '?'}stream=true` : '';
  return apiClient.getBaseUrl() + path + query;
}

/** The trimmed payload of a data line, or null for any other line. */
function payloadOf(profile: StreamProfile, line: string): string | null {
  const prefix = profile.lenientPrefix ? 'data:' : 'data: ';
  return line.startsWith(prefix) ? line.slice(prefix.length).trim() : null;
}

function handleLine(profile: StreamProfile, line: string, onEvent: (event: StreamEvent) => void): LineOutcome {
  const payload = payloadOf(profile, line);
  if (payload === null) return 'continue';
  if (payload === DONE) return profile.stopAtDone ? 'stop' : 'continue';
  let parsed: unknown;
  try {
    parsed = JSON.parse(payload);
  } catch (error) {
    if (profile.warnUnparseable) console.warn('Failed to parse SSE chunk:', payload, error);
    return 'continue';
  }
  const event = toStreamEvent(parsed);
  if (!event || !profile.accepts(event)) return 'continue';
  onEvent(event);
  return profile.endsWith(event) ? 'stop' : 'continue';
}

/**
 * Resolves when the answer is complete (end of body, or the profile's end rule). Rejects with the
 * profile's text for a refused or bodiless answer, with the network's error when sending or
 * reading fails, and with an AbortError when `signal` aborts (see `isAbortError`).
 */
export async function readStream(
  profile: StreamProfile,
  request: StreamRequest,
  onEvent: (event: StreamEvent) => void,
): Promise<void> {
  const response = await openStream({
    url: requestUrl(profile, request.path),
    body: request.body,
    signal: request.signal,
  });
  profile.answered?.(response);
  if (!response.ok) throw await profile.refused(response);
  if (!response.body) throw new Error(profile.noBody);
  await readLines(response.body, request.signal, (line) => handleLine(profile, line, onEvent));
}
