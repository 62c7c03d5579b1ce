// How one caller's stream reader behaves: query, data prefix, end rule, warnings, which events it
// takes up, and how a refused or bodiless answer fails. Each feature that streams defines its own.
import type { StreamEvent } from '../shapes';

export interface StreamProfile {
  /** Adds "stream=true" to the request's query. */
  streamQuery: boolean;
  /** "data:" with an optional space (true) or exactly "data: " (false). */
  lenientPrefix: boolean;
  /** "[DONE]" ends reading at once (true) or is skipped while reading goes on (false). */
  stopAtDone: boolean;
  /** Writes a console warning for a line whose payload is not JSON. */
  warnUnparseable: boolean;
  /** Whether this reader takes up the event at all. */
  accepts(event: StreamEvent): boolean;
  /** Whether reading ends right after this event has been handed over. */
  endsWith(event: StreamEvent): boolean;
  /** The error for an answer outside 200 to 299. */
  refused(response: Response): Promise<Error>;
  /** The error for a success answer without a body. */
  noBody: string;
  /** Sees every answer as it arrives, before its status is judged (for a caller's own log). */
  answered?(response: Response): void;
}

/** For profiles that read on to the end of the body whatever arrives. */
export const neverEnds = (): boolean => false;

/** True for a "ui" event carrying the named card. */
export const isCard = (event: StreamEvent, component: string): boolean =>
  event.type === 'ui' && event.component === component;
