// The one reader for streamed answers: assistant answers with a profile from the caller, and the
// standing event stream frame by frame.
export { readStream, isAbortError, type StreamRequest } from './readStream';
export { isCard, neverEnds, type StreamProfile } from './streamProfile';
export { readEventStream, StreamRefusedError, type EventFrame, type EventStreamRequest } from './readEventStream';
