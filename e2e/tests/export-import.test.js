// Export, import and knowledge uploads in real Chromium against the real service: an account exported
// from Settings comes back whole in a fresh account; a zipped Markdown folder and a task CSV come in with
// their summaries; a Markdown and a text file dropped into the library become documents.
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdir, mkdtemp, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { test } from 'node:test';
import { screenshot } from '../support/browser.js';
import { openSignedIn, registerAccount, useHarness } from '../support/harness.js';
import { networkQuiet } from '../support/networkQuiet.js';
import { seedBoard } from '../support/seedBoard.js';

const harness = useHarness();

/** A zip of `files` (path in the archive → text), made with the system's zip program. */
async function zipOf(files) {
  const dir = await mkdtemp(path.join(os.tmpdir(), 'wexly-zip-'));
  for (const [name, text] of Object.entries(files)) {
    const file = path.join(dir, 'tree', name);
    await mkdir(path.dirname(file), { recursive: true });
    await writeFile(file, text);
  }
  const archive = path.join(dir, 'folder.zip');
  execFileSync('zip', ['-q', '-r', archive, '.'], { cwd: path.join(dir, 'tree') });
  return archive;
}

async function openData(account, viewport) {
  const page = await openSignedIn(harness, account.token, '/settings', viewport);
  await page.getByRole('button', { name: 'Data' }).click();
  return page;
}

async function importFile(page, kind, file) {
  // The person clicks the kind's card, which is the radio button's label.
  await page.locator('label', { hasText: kind }).click();
  assert.ok(await page.getByRole('radio', { name: kind }).isChecked());
  await page.getByLabel(`${kind} file`).setInputFiles(file);
  const summary = page.getByRole('region', { name: 'Import summary' });
  await summary.waitFor();
  return summary;
}

const count = async (summary, kind) =>
  Number(await summary.getByRole('group', { name: kind }).locator('dd').innerText());

const titles = (records) => records.map((record) => record.title).sort();

test('an exported account comes back whole in a fresh account', async () => {
  const ada = await registerAccount(harness.service, { tag: 'export' });
  const api = (apiPath, options) => harness.service.api(apiPath, { token: ada.token, ...options });
  await seedBoard(harness.service, ada.token, 6);
  const trips = await api('/api/notes/collections', { method: 'POST', body: { name: 'Trips' } });
  await api('/api/notes', {
    method: 'POST',
    body: { title: 'Lisbon', content: '# Lisbon\nTrams, tiles.', collection_id: trips.id },
  });
  await api('/api/notes', { method: 'POST', body: { title: 'Über uns', content: 'Loose note' } });

  const page = await openData(ada);
  const downloading = page.waitForEvent('download');
  await page.getByRole('button', { name: 'Export all data' }).click();
  const download = await downloading;
  assert.match(download.suggestedFilename(), /^wexly-export-\d{4}-\d\d-\d\d\.zip$/);
  await page
    .getByRole('status')
    .filter({ hasText: /Saved wexly-export-/ })
    .waitFor();
  const zip = path.join(await mkdtemp(path.join(os.tmpdir(), 'wexly-export-')), download.suggestedFilename());
  await download.saveAs(zip);

  const bo = await registerAccount(harness.service, { tag: 'import' });
  const fresh = await openData(bo);
  const summary = await importFile(fresh, 'Wexly export', zip);
  assert.equal(await count(summary, 'Notes'), 2);
  assert.equal(await count(summary, 'Tasks'), 6);

  const before = { notes: await api('/api/notes'), tasks: (await api('/api/tasks')).tasks };
  const boApi = (apiPath) => harness.service.api(apiPath, { token: bo.token });
  assert.deepEqual(titles(await boApi('/api/notes')), titles(before.notes));
  assert.deepEqual(titles((await boApi('/api/tasks')).tasks), titles(before.tasks));
  const lisbon = (await boApi('/api/notes')).find((note) => note.title === 'Lisbon');
  assert.equal(lisbon.content, '# Lisbon\nTrams, tiles.');
  const collections = await boApi('/api/notes/collections');
  assert.equal(collections.find((c) => c.id === lisbon.collection_id)?.name, 'Trips');
});

test('a zipped Markdown folder and a task CSV come in, with what was skipped and why', async () => {
  const cy = await registerAccount(harness.service, { tag: 'markdown' });
  const archive = await zipOf({
    'Journal/2026-03-05.md': '---\ntitle: Quiet Thursday\n---\r\nWrote all day.\r\n',
    'Ideas.md': '# Garden plans\nTomatoes by the wall.',
    'Journal/photo.png': 'not really a picture',
  });
  const csv = path.join(await mkdtemp(path.join(os.tmpdir(), 'wexly-csv-')), 'tasks.csv');
  await writeFile(
    csv,
    'priority,title,description,due\nhigh,Call the plumber,"Kitchen, then bath\nbring the key",2031-04-01\nlow,,no title here,\n',
  );

  for (const viewport of [
    { width: 800, height: 600 },
    { width: 390, height: 844 },
  ]) {
    const page = await openData(cy, viewport);
    if (viewport.width === 800) {
      const summary = await importFile(page, 'Markdown folder', archive);
      assert.equal(await count(summary, 'Notes'), 2);
      assert.equal(await count(summary, 'Collections'), 1);
      await summary.getByText('Journal/photo.png').waitFor();
      await summary.scrollIntoViewIfNeeded();
      await networkQuiet(page);
      await screenshot(page, 'data-import-markdown-800');
    }
    const summary = await importFile(page, 'Tasks (CSV)', csv);
    assert.equal(await count(summary, 'Tasks'), 1);
    assert.equal(await summary.getByRole('list', { name: 'Skipped' }).getByRole('listitem').count(), 1);
    await summary.scrollIntoViewIfNeeded();
    await networkQuiet(page);
    await screenshot(page, `data-import-csv-${viewport.width}`);
  }

  const api = (apiPath) => harness.service.api(apiPath, { token: cy.token });
  assert.deepEqual(titles(await api('/api/notes')), ['Garden plans', 'Quiet Thursday']);
  const journal = (await api('/api/notes')).find((note) => note.title === 'Quiet Thursday');
  assert.equal(journal.content.trim(), 'Wrote all day.');
  const plumber = (await api('/api/tasks')).tasks.filter((task) => task.title === 'Call the plumber');
  assert.equal(plumber.length, 2, 'the same CSV imported at both sizes');
  assert.equal(plumber[0].description, 'Kitchen, then bath\nbring the key');
});

test('a Markdown and a text file dropped into the library become documents', async () => {
  const dee = await registerAccount(harness.service, { tag: 'upload' });
  for (const viewport of [
    { width: 800, height: 600 },
    { width: 390, height: 844 },
  ]) {
    const page = await openSignedIn(harness, dee.token, '/knowledge', viewport);
    await page.getByRole('heading', { name: 'Knowledge Base' }).waitFor();
    await networkQuiet(page);
    // Files dragged from the desktop: the library outlines itself and says what a drop does.
    await page.evaluate(() => {
      const carried = new DataTransfer();
      carried.items.add(new File(['# Runbook'], 'Runbook.md'));
      const area = document.querySelector('h1').closest('header').parentElement;
      area.dispatchEvent(new DragEvent('dragenter', { dataTransfer: carried, bubbles: true }));
    });
    await page.getByText('Drop files to add them to the library').waitFor();
    await screenshot(page, `knowledge-drop-${viewport.width}`);
    await page.evaluate(() => {
      const area = document.querySelector('h1').closest('header').parentElement;
      area.dispatchEvent(new DragEvent('dragleave', { dataTransfer: new DataTransfer(), bubbles: true }));
    });
    await page.reload();
    await page.getByRole('heading', { name: 'Knowledge Base' }).waitFor();
  }

  const page = await openSignedIn(harness, dee.token, '/knowledge', { width: 800, height: 600 });
  await page.getByRole('heading', { name: 'Knowledge Base' }).waitFor();
  await page.getByLabel('Files to upload').setInputFiles([
    { name: 'Runbook.md', mimeType: 'text/markdown', buffer: Buffer.from('# Runbook\nRestart the worker.') },
    { name: 'packing list.txt', mimeType: 'text/plain', buffer: Buffer.from('socks\ncharger\n') },
  ]);
  const uploads = page.getByRole('region', { name: 'Uploads' });
  await uploads.getByText('2 added').waitFor();
  await page.getByRole('button', { name: 'Runbook' }).waitFor();
  await page.getByRole('button', { name: 'packing list' }).waitFor();
  await networkQuiet(page);
  await screenshot(page, 'knowledge-uploads-800');
  await page.setViewportSize({ width: 390, height: 844 });
  await screenshot(page, 'knowledge-uploads-390');

  const stored = await harness.service.api('/api/knowledge/documents', { token: dee.token });
  const byTitle = Object.fromEntries(stored.map((document) => [document.title, document]));
  assert.equal(byTitle.Runbook.type, 'markdown');
  assert.equal(byTitle.Runbook.content, '# Runbook\nRestart the worker.');
  assert.equal(byTitle['packing list'].type, 'text');
  await uploads.getByRole('button', { name: 'Dismiss uploads' }).click();
  await uploads.waitFor({ state: 'detached' });
});
