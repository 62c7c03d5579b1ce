// Waits for something the page or the service does in its own time, checking every 100 ms for 10 s.
import assert from 'node:assert/strict';

export async function until(check, what) {
  for (let i = 0; i < 100; i += 1) {
    if (await check()) return;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  assert.fail(`timed out waiting for ${what}`);
}
