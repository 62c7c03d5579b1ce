// Screenshots of the task board at four window sizes (into e2e/artifacts/, for checking by eye):
// a small board, a drag in flight, and a long board scrolled, whose cards must be drawn where it is scrolled to.
import assert from 'node:assert/strict';
import { test } from 'node:test';
import { screenshot } from '../support/browser.js';
import { itemsDrawnHalfWayDown, settle } from '../support/look.js';
import { LOOK_SIZES, sizeTag } from '../support/lookSizes.js';
import { openSignedIn, registerAccount, useHarness } from '../support/harness.js';
import { seedBoard } from '../support/seedBoard.js';

const harness = useHarness();

const LONG_BOARD = 2000;

async function boardOf(cards) {
  const account = await registerAccount(harness.service, { tag: `look-tasks-${cards}` });
  const columns = await seedBoard(harness.service, account.token, cards);
  return { token: account.token, columns };
}

let small;
let long;

for (const size of LOOK_SIZES) {
  test(`the board and a drag in flight at ${sizeTag(size)}`, async () => {
    small ??= await boardOf(7);
    const page = await openSignedIn(harness, small.token, '/tasks', size);
    const deck = page.getByRole('region', { name: 'On Deck' });
    await deck.waitFor();
    await settle(page);
    await screenshot(page, `tasks-board-${sizeTag(size)}`);

    // Over the next column where it is shown, else further down its own.
    const card = deck.locator('[data-task-id]').first();
    const from = await card.boundingBox();
    const wide = size.width >= 768;
    const to = wide
      ? await page.getByTestId(`drop-${small.columns['In Progress']}`).boundingBox()
      : { x: from.x, y: from.y + 120, width: from.width, height: 0 };
    await page.mouse.move(from.x + from.width / 2, from.y + 30);
    await page.mouse.down();
    await page.mouse.move(from.x + from.width / 2 + 12, from.y + 30, { steps: 3 });
    await page.mouse.move(to.x + to.width / 2, to.y + 60, { steps: 12 });
    await page.waitForTimeout(300);
    await screenshot(page, `tasks-drag-${sizeTag(size)}`);
    await page.keyboard.press('Escape');
    await page.context().close();
  });

  test(`a board of ${LONG_BOARD} cards scrolled at ${sizeTag(size)}`, async () => {
    long ??= await boardOf(LONG_BOARD);
    const page = await openSignedIn(harness, long.token, '/tasks', size);
    const area = page.getByTestId(`drop-${long.columns['On Deck']}`);
    await area.waitFor();
    // Cards are drawn where the column is scrolled to, not only at its top.
    const shown = await itemsDrawnHalfWayDown(page, area, area.locator('[data-task-id]'));
    await screenshot(page, `tasks-long-board-scrolled-${sizeTag(size)}`);
    assert.ok(shown > 0, 'no card is drawn in the scrolled part of the column');
    await page.context().close();
  });
}
