// The one reader for streamed assistant answers; callers bring their own profile.
export { readStream, isAbortError, type StreamRequest } from './readStream';
export { isCard, neverEnds, type StreamProfile } from './streamProfile';
