// The one reader for streamed assistant answers.
export { readStream, isAbortError, type StreamRequest } from './readStream';
export type { StreamProfileName } from './profiles';
