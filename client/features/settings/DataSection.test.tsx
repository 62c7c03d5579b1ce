import { screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { deferred, fakeService, jsonResponse, type Route } from '../../testing/fakeFetch';
import { installFakeHost } from '../../testing/fakeHost';
import { uploadsOverFetch } from '../../testing/fakeUploads';
import { renderApp, reply, signedInUser as user } from '../../testing/renderApp';

// The kind is checked by the client itself, so the chooser's filter must not hide a wrong file first.
const ui = userEvent.setup({ delay: null, applyAccept: false });

/** A streamed answer whose chunks the test hands over one by one. */
function streamedZip(headers: Record<string, string>) {
  let controller!: ReadableStreamDefaultController<Uint8Array>;
  const body = new ReadableStream<Uint8Array>({ start: (c) => void (controller = c) });
  return {
    response: new Response(body, { headers: { 'Content-Type': 'application/zip', ...headers } }),
    push: (bytes: number) => controller.enqueue(new Uint8Array(bytes).fill(7)),
    end: () => controller.close(),
  };
}

/** What the page handed to the browser as a download: the blob and the link's name. */
function recordBrowserDownloads() {
  const blobs: Blob[] = [];
  const names: string[] = [];
  Object.assign(URL, {
    createObjectURL: vi.fn((blob: Blob) => {
      blobs.push(blob);
      return `blob:wexly://localhost/${blobs.length}`;
    }),
    revokeObjectURL: vi.fn(),
  });
  vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
    names.push(this.download);
  });
  return { blobs, names };
}

async function showData(routes: Record<string, Route>) {
  const service = fakeService({
    'GET /api/auth/me': reply(user),
    'GET /api/settings': reply({ notifications: true, auto_save: true, theme: 'dark', language: 'en' }),
    'GET /api/integrations': reply([]),
    ...routes,
  });
  renderApp({ path: '/settings', token: 'tok' });
  await ui.click(await screen.findByRole('button', { name: 'Data' }));
  return service;
}

beforeEach(() => {
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
  uploadsOverFetch();
});
afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
  delete window.wexlyHost;
});

describe('Data: export', { timeout: 30_000 }, () => {
  it('counts the bytes as the zip streams in, then saves it under the name the service gave', async () => {
    const zip = streamedZip({ 'Content-Disposition': 'attachment; filename="wexly-export-2026-03-05.zip"' });
    const service = await showData({ 'GET /api/export': () => zip.response });
    const downloads = recordBrowserDownloads();

    await ui.click(screen.getByRole('button', { name: 'Export all data' }));
    expect(await screen.findByText('Exporting… 0 B')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Export all data' })).toBeDisabled();
    zip.push(1536);
    expect(await screen.findByText('Exporting… 1.5 KB')).toBeInTheDocument();
    zip.push(2 * 1024 * 1024);
    expect(await screen.findByText('Exporting… 2 MB')).toBeInTheDocument();
    zip.end();

    expect(await screen.findByText('Saved wexly-export-2026-03-05.zip (2 MB)')).toBeInTheDocument();
    expect(downloads.names).toEqual(['wexly-export-2026-03-05.zip']);
    expect(downloads.blobs[0].size).toBe(1536 + 2 * 1024 * 1024);
    expect(downloads.blobs[0].type).toBe('application/zip');
    const [request] = service.requests.filter((r) => r.url.endsWith('/api/export'));
    expect(request.headers).toMatchObject({ Authorization: 'Bearer tok' });
    expect(screen.getByRole('button', { name: 'Export all data' })).toBeEnabled();
  });

  type Host = 'browser' | { answers: boolean } | { fails: string };
  it.each<[string, Host, string]>([
    ['a browser, the header hidden from the page: the service’s pattern', 'browser', 'Saved wexly-export-'],
    ['the desktop window, saved in its dialog', { answers: true }, 'Saved wexly-export-2026-03-05.zip'],
    ['the desktop window, its dialog closed', { answers: false }, 'wexly-export-2026-03-05.zip was not saved.'],
    [
      'the desktop window, the file not written',
      { fails: 'download_file: No space left on device' },
      'Export failed: download_file: No space left on device',
    ],
  ])('in %s, says where the export ended', async (_, host, shown) => {
    const headers: Record<string, string> =
      host === 'browser' ? {} : { 'Content-Disposition': 'attachment; filename="wexly-export-2026-03-05.zip"' };
    await showData({ 'GET /api/export': () => new Response('PK', { headers }) });
    const downloads = recordBrowserDownloads();
    const invoke = vi.fn(async () => {
      if (typeof host === 'object' && 'fails' in host) throw new Error(host.fails);
      return typeof host === 'object' && host.answers;
    });
    if (host !== 'browser') {
      installFakeHost();
      window.wexlyHost!.invoke = invoke;
    }

    await ui.click(screen.getByRole('button', { name: 'Export all data' }));
    expect(await screen.findByText((text) => text.startsWith(shown))).toBeInTheDocument();
    if (host === 'browser') {
      expect(downloads.names[0]).toMatch(/^wexly-export-\d{4}-\d\d-\d\d\.zip$/);
    } else {
      // The host reads the bytes from the page's object address, which is let go once it has answered.
      expect(invoke).toHaveBeenCalledWith('download_file', {
        url: 'blob:wexly://localhost/1',
        name: 'wexly-export-2026-03-05.zip',
      });
      expect(URL.revokeObjectURL).toHaveBeenCalledWith('blob:wexly://localhost/1');
      expect(downloads.names).toEqual([]);
    }
  });

  it('shows the service’s refusal and lets the person try again', async () => {
    let answer = jsonResponse(503, { detail: 'The service is busy' });
    const service = await showData({ 'GET /api/export': () => answer });
    recordBrowserDownloads();
    await ui.click(screen.getByRole('button', { name: 'Export all data' }));
    expect(await screen.findByRole('alert')).toHaveTextContent('Export failed: The service is busy');

    answer = new Response('PK', { headers: { 'Content-Disposition': 'attachment; filename="again.zip"' } });
    await ui.click(screen.getByRole('button', { name: 'Export all data' }));
    expect(await screen.findByText('Saved again.zip (2 B)')).toBeInTheDocument();
    expect(screen.queryByRole('alert')).toBeNull();
    expect(service.requests.filter((r) => r.url.endsWith('/api/export'))).toHaveLength(2);
  });
});

const summary = {
  imported: { notes: 12, collections: 2, tasks: 0, documents: 0, conversations: 0 },
  skipped: [
    { name: 'Journal/photo.png', reason: 'Not a Markdown file' },
    { name: 'line 4', reason: 'No title' },
  ],
};

describe('Data: import', { timeout: 30_000 }, () => {
  it.each([
    ['Wexly export', 'export.zip', '.zip', 'application/zip', /come back as they were/],
    ['Markdown folder', 'vault.zip', '.zip', 'application/zip', /each folder a collection/],
    ['Tasks (CSV)', 'tasks.csv', '.csv', 'text/csv', /header row/],
  ])(
    'a %s goes as the whole body with its type, with progress, then the summary',
    async (label, name, accept, type, line) => {
      const answer = deferred<Response>();
      const service = await showData({ 'POST /api/import': () => answer.promise });
      await ui.click(screen.getByRole('radio', { name: new RegExp(label.replace(/[()]/g, '\\$&')) }));
      expect(screen.getByText(line)).toBeInTheDocument();
      const input = screen.getByLabelText(`${label} file`);
      expect(input).toHaveAttribute('accept', accept);

      const file = new File(['title,status\nA,todo\n'], name);
      await ui.upload(input, file);
      expect(await screen.findByText(`Uploading ${name}… 50%`)).toBeInTheDocument();
      expect(screen.getByRole('progressbar', { name: 'Import' })).toHaveAttribute('aria-valuenow', '50');
      expect(screen.getByRole('radio', { name: new RegExp(label.replace(/[()]/g, '\\$&')) })).toBeDisabled();
      answer.resolve(jsonResponse(200, summary));

      const shown = within(await screen.findByRole('region', { name: 'Import summary' }));
      expect(shown.getByText(`Imported ${name}`)).toBeInTheDocument();
      expect(within(shown.getByRole('group', { name: 'Notes' })).getByText('12')).toBeInTheDocument();
      expect(within(shown.getByRole('group', { name: 'Collections' })).getByText('2')).toBeInTheDocument();
      expect(within(shown.getByRole('group', { name: 'Tasks' })).getByText('0')).toBeInTheDocument();
      const skipped = within(shown.getByRole('list', { name: 'Skipped' })).getAllByRole('listitem');
      expect(skipped.map((item) => item.textContent)).toEqual([
        'Journal/photo.pngNot a Markdown file',
        'line 4No title',
      ]);

      const [request] = service.requests.filter((r) => r.url.endsWith('/api/import'));
      expect(request.headers).toMatchObject({ 'Content-Type': type, Authorization: 'Bearer tok' });
      expect(request.payload).toBe(file);
    },
  );

  /** A file that says it is this large without holding the bytes. */
  const sized = (name: string, size: number) => {
    const file = new File(['x'], name);
    Object.defineProperty(file, 'size', { value: size });
    return file;
  };

  it.each<[string, File, Response | null, string]>([
    [
      'over 100 MB',
      sized('big.zip', 100 * 1024 * 1024 + 1),
      null,
      '"big.zip" is 100 MB; an import takes at most 100 MB.',
    ],
    ['of another kind', new File(['a,b'], 'tasks.csv'), null, '"tasks.csv" is not a .zip file'],
    ['empty', new File([], 'empty.zip'), null, '"empty.zip" is empty.'],
    [
      'refused as too large',
      new File(['PK'], 'bomb.zip'),
      jsonResponse(413, { detail: 'The archive expands past 500 MiB' }),
      'The archive expands past 500 MiB',
    ],
    [
      'refused as broken',
      new File(['PK'], 'cut.zip'),
      jsonResponse(422, { detail: 'Not a zip archive: truncated' }),
      'Not a zip archive: truncated',
    ],
  ])('a file %s is refused with its reason', async (_, file, answer, reason) => {
    const service = await showData({ 'POST /api/import': () => answer ?? jsonResponse(500, {}) });
    await ui.upload(screen.getByLabelText('Wexly export file'), file);
    expect(await screen.findByRole('alert')).toHaveTextContent(`Import failed: ${reason}`);
    expect(service.requests.filter((r) => r.url.endsWith('/api/import'))).toHaveLength(answer ? 1 : 0);
    expect(screen.queryByRole('region', { name: 'Import summary' })).toBeNull();
    expect(screen.getByRole('radio', { name: /Wexly export/ })).toBeEnabled();
  });
});
