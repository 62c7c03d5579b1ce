// However the network cuts an answer into chunks, the reader hands over exactly the events it
// would hand over for the answer in one piece: for well-formed events, garbled lines and any
// bytes at all. STREAM_PROPERTY_SECONDS lets the bench run it for longer than the test suite does.
import fc from 'fast-check';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { line, PROFILES, readWith } from '../../testing/streamProbe';

const benchSeconds = Number(process.env.STREAM_PROPERTY_SECONDS ?? 0);
const runLimits =
  benchSeconds > 0
    ? { numRuns: Number.MAX_SAFE_INTEGER, interruptAfterTimeLimit: benchSeconds * 1000, markInterruptAsFailure: false }
    : { numRuns: 150 };
const testTimeout = benchSeconds > 0 ? (benchSeconds + 60) * 1000 : 60_000;

const text = fc.string({ unit: 'binary', maxLength: 12 });
const encode = (value: string) => new TextEncoder().encode(value);

/** One piece of an answer: an event line of any kind, a line the reader must pass over, or raw bytes. */
const piece = fc.oneof(
  text.map((content) => encode(line({ type: 'token', content }))),
  text.map((content) => encode(line({ type: 'token', content }).replace('\n', '\r\n'))),
  text.map((content) => encode(`data:${JSON.stringify({ type: 'token', content })}\n`)),
  fc
    .constantFrom('status', 'error', 'conversation')
    .chain((type) => text.map((content) => encode(line({ type, content, status: content, conversation_id: content })))),
  fc.jsonValue({ maxDepth: 2 }).map((data) => encode(line({ type: 'ui', component: 'task_list', data }))),
  fc.constantFrom('data: [DONE]\n', '\n', ': keep-alive\n', 'event: message\n', 'data: {"type":"tok\n').map(encode),
  fc.uint8Array({ maxLength: 24 }),
);

const answer = fc.array(piece, { maxLength: 12 }).map((pieces) => {
  const bytes = new Uint8Array(pieces.reduce((sum, p) => sum + p.length, 0));
  pieces.reduce((at, p) => (bytes.set(p, at), at + p.length), 0);
  return bytes;
});

/** The answer cut at the given offsets (any, in any order, repeated or not). */
function cut(bytes: Uint8Array, offsets: number[]): Uint8Array[] {
  const points = [...new Set(offsets.map((o) => o % (bytes.length + 1)))].sort((a, b) => a - b);
  return [0, ...points].map((from, i) => bytes.slice(from, points[i] ?? bytes.length)).filter((c) => c.length > 0);
}

// Silenced with a plain function: a spy would keep every call of a ten-minute run.
const warn = console.warn;
beforeEach(() => {
  console.warn = () => undefined;
});

afterEach(() => {
  console.warn = warn;
  vi.unstubAllGlobals();
});

describe.each(PROFILES)('the %s reader, an answer cut anywhere', (_name, profile) => {
  it(
    'hands over the same events as the answer in one piece',
    async () => {
      await fc.assert(
        fc.asyncProperty(answer, fc.array(fc.nat(), { maxLength: 16 }), async (bytes, offsets) => {
          const whole = await readWith(profile, [bytes]);
          const pieces = await readWith(profile, cut(bytes, offsets));
          expect(pieces.events).toEqual(whole.events);
        }),
        runLimits,
      );
    },
    testTimeout,
  );
});
