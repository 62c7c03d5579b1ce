// Helpers of the screenshot tests: waiting for the resting state, and checking that a long,
// windowed list draws its items where it has been scrolled to.

/** Fonts loaded and entrance animations over, so the pictures show the resting state. */
export async function settle(page) {
  await page.evaluate(() => document.fonts.ready);
  await page.waitForTimeout(600);
}

/** Scrolls `scroller` half-way down, lets it settle, and answers how many `items` are drawn inside its box. */
export async function itemsDrawnHalfWayDown(page, scroller, items) {
  await scroller.evaluate((element) => element.scrollTo({ top: element.scrollHeight / 2 }));
  await settle(page);
  const box = await scroller.boundingBox();
  return items.evaluateAll(
    (found, { top, bottom }) =>
      found.filter((item) => {
        const rect = item.getBoundingClientRect();
        return rect.bottom > top && rect.top < bottom;
      }).length,
    { top: box.y, bottom: box.y + box.height },
  );
}
