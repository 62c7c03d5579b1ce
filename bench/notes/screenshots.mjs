// Screenshots of the editor on the benchmark's long note, in edit, preview and split mode with the
// selection toolbar showing, at 1280 × 800, 800 × 600 and a phone width, for a look by eye:
// node bench/notes/screenshots.mjs (files in e2e/artifacts).
import { freshPage, launchBrowser, screenshot } from '../../e2e/support/browser.js';
import { registerAccount } from '../../e2e/support/harness.js';
import { startService } from '../../e2e/support/service.js';
import { bigNote } from './bigNote.mjs';

const service = await startService();
const browser = await launchBrowser();
try {
  const account = await registerAccount(service, { tag: 'bench-notes-look' });
  const note = await service.api('/api/notes', {
    token: account.token,
    method: 'POST',
    body: { title: 'Big note', content: bigNote(), is_pinned: false },
  });
  for (const viewport of [
    { width: 1280, height: 800 },
    { width: 800, height: 600 },
    { width: 390, height: 844 },
  ]) {
    const page = await freshPage(browser, viewport);
    await page.addInitScript((value) => sessionStorage.setItem('wexly_token', value), account.token);
    await page.goto(`${service.origin}/notes?note=${note.id}`);
    await page.getByLabel('Note content').waitFor({ timeout: 60000 });
    for (const mode of ['Edit', 'Preview', 'Split']) {
      await page.getByRole('button', { name: mode }).click({ timeout: 120000 });
      if (mode !== 'Edit') await page.getByTestId('note-preview').locator('h2').first().waitFor({ timeout: 120000 });
      if (mode !== 'Preview') {
        // The second line selected from the keyboard, so that the toolbar floats over it.
        const body = page.getByLabel('Note content');
        await body.click();
        await page.keyboard.press('Control+Home');
        await page.keyboard.press('ArrowDown');
        await page.keyboard.press('Shift+End');
        await page.getByRole('toolbar', { name: 'Format selection' }).waitFor();
      }
      console.log(await screenshot(page, `notes-big-${viewport.width}-${mode.toLowerCase()}`));
    }
    await page.context().close();
  }
} finally {
  await browser.close();
  await service.stop();
}
