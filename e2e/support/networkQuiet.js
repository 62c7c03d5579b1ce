// Waits, as Playwright's "networkidle" does, until no request of the page has been under way for
// half a second; the change stream is left out, since a signed-in page holds it open throughout.
const QUIET_MS = 500;
const LIMIT_MS = 30_000;

const isChangeStream = (request) => new URL(request.url()).pathname === '/api/events';

/** `page` must come from freshPage, which keeps its requests under way. */
export async function networkQuiet(page) {
  const deadline = Date.now() + LIMIT_MS;
  let quietSince = Date.now();
  while (Date.now() < deadline) {
    if ([...page.pending].some((request) => !isChangeStream(request))) quietSince = Date.now();
    else if (Date.now() - quietSince >= QUIET_MS) return;
    await new Promise((resolve) => setTimeout(resolve, 50));
  }
  throw new Error(`the page still had requests under way after ${LIMIT_MS / 1000} s`);
}
