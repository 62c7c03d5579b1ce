import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { MemoryRouter } from 'react-router';
import { emitChange } from '../../testing/fakeChangeStream';
import { deferred, jsonResponse, fakeService, type RecordedRequest, type Route } from '../../testing/fakeFetch';
import { installFakeHost } from '../../testing/fakeHost';
import { uploadsOverFetch } from '../../testing/fakeUploads';
import { sentBodies } from '../../testing/renderApp';
import type { Document } from './knowledgeRecords';
import { KnowledgeScreen } from './KnowledgeScreen';

const today = new Date().toISOString();
const documents: Document[] = [
  {
    id: 'k1',
    title: 'Deploy guide',
    content: 'Run the script.',
    type: 'markdown',
    category: 'Engineering',
    author: 'Ana',
    tags: ['ops', 'release', 'ci', 'hidden'],
    views: 2,
    created_at: '2025-03-05T10:00:00Z',
    updated_at: today,
    revision: 1,
  },
  {
    id: 'k2',
    title: 'Brand voice',
    content: 'Warm and brief.',
    type: 'pdf',
    category: 'product',
    views: 1,
    created_at: '2025-01-01T10:00:00Z',
    updated_at: '2025-01-02T10:00:00Z',
    revision: 1,
  },
];

/** The library's listing: the documents without their texts. */
const summaries = (listed: Document[]) =>
  listed.map(({ content, ...rest }) => ({ ...rest, content_length: content.length }));

function library(routes: Record<string, Route> = {}, listed: Document[] = documents) {
  return fakeService({ 'GET /api/knowledge/summaries': () => jsonResponse(200, summaries(listed)), ...routes });
}

async function show(path = '/knowledge') {
  render(
    <MemoryRouter initialEntries={[path]}>
      <KnowledgeScreen />
    </MemoryRouter>,
  );
  await screen.findByRole('heading', { name: 'Knowledge Base' });
  // The figures come first; the cards follow in place of their placeholders.
  await waitFor(() => expect(document.querySelector('[data-placeholder]')).toBeNull());
}

const tile = (label: string) => within(screen.getByRole('group', { name: label }));
const user = () => userEvent.setup({ delay: null, pointerEventsCheck: 0 });

let alert: ReturnType<typeof vi.spyOn>;
beforeEach(() => {
  alert = vi.spyOn(window, 'alert').mockImplementation(() => undefined);
});
afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
  delete window.wexlyHost;
});

describe('KnowledgeScreen', { timeout: 30_000 }, () => {
  it('shows the figures over every document, and filters the grid by title, tag and exact category', async () => {
    library();
    await show();
    expect(tile('Total Documents').getByText('2')).toBeInTheDocument();
    expect(tile('Total Views').getByText('3')).toBeInTheDocument();
    expect(tile('Contributors').getByText('2')).toBeInTheDocument();
    expect(tile('Updated Today').getByText('1')).toBeInTheDocument();
    const card = screen.getByRole('button', { name: 'Deploy guide' });
    expect(within(card).getByText('#ci')).toBeInTheDocument();
    expect(within(card).queryByText('#hidden')).toBeNull();
    expect(within(screen.getByRole('button', { name: 'Brand voice' })).getByText('Pdf')).toHaveClass('uppercase');

    const ui = user();
    await ui.type(screen.getByPlaceholderText('Search documents, tags...'), 'RELEA');
    await waitFor(() => expect(screen.queryByRole('button', { name: 'Brand voice' })).toBeNull());
    expect(screen.getByRole('button', { name: 'Deploy guide' })).toBeInTheDocument();
    await ui.clear(screen.getByPlaceholderText('Search documents, tags...'));
    await ui.click(screen.getByRole('button', { name: /^Product/ }));
    expect(screen.getByRole('button', { name: /^Product/ })).toHaveTextContent('Product(0)');
    expect(await screen.findByText('No documents found')).toBeInTheDocument();
    expect(screen.getByText('Try adjusting your search or filters')).toBeInTheDocument();
  });

  it('adds a document: disabled until title and content, Cancel keeps the form, a success clears it', async () => {
    const listed = [...documents];
    const { requests } = library(
      {
        'POST /api/knowledge/documents': (request) => {
          listed.unshift({ ...JSON.parse(request.body!), id: 'k3', created_at: today, updated_at: today });
          return jsonResponse(201, listed[0]);
        },
      },
      listed,
    );
    await show();
    const ui = user();
    await ui.click(screen.getByRole('button', { name: 'New Document' }));
    let dialog = within(screen.getByRole('dialog', { name: 'Add New Document' }));
    const add = dialog.getByRole('button', { name: 'Add Document' });
    expect(add).toBeDisabled();
    await ui.type(dialog.getByLabelText('Title'), ' ');
    await ui.type(dialog.getByLabelText('Content'), 'Body');
    expect(add).toBeEnabled();
    await ui.type(dialog.getByLabelText('Title'), 'Spec');
    await ui.selectOptions(dialog.getByLabelText('Type'), 'Code');
    await ui.type(dialog.getByLabelText('Tags (comma separated)'), 'a, ,b,');
    await ui.click(dialog.getByRole('button', { name: 'Cancel' }));
    await ui.click(screen.getByRole('button', { name: 'New Document' }));
    dialog = within(screen.getByRole('dialog', { name: 'Add New Document' }));
    expect(dialog.getByLabelText('Title')).toHaveValue(' Spec');

    await ui.click(dialog.getByRole('button', { name: 'Add Document' }));
    await screen.findByRole('button', { name: 'Spec' });
    expect(sentBodies(requests, 'POST /api/knowledge/documents')).toEqual([
      {
        title: ' Spec',
        content: 'Body',
        type: 'code',
        category: 'General',
        author: 'User',
        tags: ['a', 'b'],
        file_size: '0 KB',
      },
    ]);
    expect(screen.queryByRole('dialog')).toBeNull();
    await ui.click(screen.getByRole('button', { name: 'New Document' }));
    expect(within(screen.getByRole('dialog')).getByLabelText('Title')).toHaveValue('');
  });

  it('keeps the typed search and its filter across a reload after a change', async () => {
    const { requests } = library({
      'GET /api/knowledge/documents/k1': () => jsonResponse(200, documents[0]),
      'DELETE /api/knowledge/documents/k1': () => new Response(null, { status: 204 }),
    });
    vi.spyOn(window, 'confirm').mockReturnValue(true);
    await show();
    const ui = user();
    await ui.type(screen.getByPlaceholderText('Search documents, tags...'), 'guide');
    await waitFor(() => expect(screen.queryByRole('button', { name: 'Brand voice' })).toBeNull());
    await ui.click(screen.getByRole('button', { name: 'Deploy guide' }));
    await ui.click(within(screen.getByRole('dialog')).getByRole('button', { name: 'Delete' }));
    await waitFor(() => expect(requests.filter((r) => r.url.endsWith('/api/knowledge/summaries'))).toHaveLength(2));
    await screen.findByRole('button', { name: 'Deploy guide' });
    expect(screen.getByPlaceholderText('Search documents, tags...')).toHaveValue('guide');
    expect(screen.queryByRole('button', { name: 'Brand voice' })).toBeNull();
  });

  it('keeps the dialog and the typed form when adding fails', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    library({ 'POST /api/knowledge/documents': () => jsonResponse(422, { detail: 'Too long' }) });
    await show();
    const ui = user();
    await ui.click(screen.getByRole('button', { name: 'New Document' }));
    const dialog = within(screen.getByRole('dialog', { name: 'Add New Document' }));
    await ui.type(dialog.getByLabelText('Title'), 'T');
    await ui.type(dialog.getByLabelText('Content'), 'C');
    await ui.click(dialog.getByRole('button', { name: 'Add Document' }));
    await waitFor(() => expect(alert).toHaveBeenCalledWith('Failed to create document'));
    expect(console.error).toHaveBeenCalledWith('Failed to create document:', expect.any(Error));
    expect(await screen.findByRole('button', { name: 'Add Document' })).toBeEnabled();
    expect(screen.getByLabelText('Title')).toHaveValue('T');
  });

  it('counts a view on opening, then edits and deletes the document, reloading each time', async () => {
    let current = { ...documents[0] };
    const { requests } = library({
      'GET /api/knowledge/documents/k1': () => {
        current = { ...current, views: (current.views ?? 0) + 1 };
        return jsonResponse(200, current);
      },
      'PUT /api/knowledge/documents/k1': (request) => {
        current = { ...current, ...JSON.parse(request.body!) };
        return jsonResponse(200, current);
      },
      'DELETE /api/knowledge/documents/k1': () => new Response(null, { status: 204 }),
      'GET /api/knowledge/summaries': () => jsonResponse(200, summaries([current, documents[1]])),
    });
    vi.spyOn(window, 'confirm').mockReturnValue(true);
    await show();
    const ui = user();
    await ui.click(screen.getByRole('button', { name: 'Deploy guide' }));
    const dialog = within(screen.getByRole('dialog', { name: 'Deploy guide' }));
    await waitFor(() => expect(dialog.getByText('Views').nextSibling).toHaveTextContent('3'));
    expect(within(screen.getByRole('button', { name: 'Deploy guide' })).getByLabelText('3 views')).toBeInTheDocument();
    expect(tile('Total Views').getByText('4')).toBeInTheDocument();

    await ui.click(dialog.getByRole('button', { name: 'Edit Document' }));
    const form = within(screen.getByRole('dialog', { name: 'Edit Document' }));
    expect(form.getByLabelText('Tags (comma separated)')).toHaveValue('ops, release, ci, hidden');
    expect(form.getByLabelText('Type')).toHaveValue('markdown');
    await ui.clear(form.getByLabelText('Title'));
    await ui.type(form.getByLabelText('Title'), 'Deploy handbook');
    await ui.click(form.getByRole('button', { name: 'Save Changes' }));
    const saved = within(await screen.findByRole('dialog', { name: 'Deploy handbook' }));
    expect(saved.getByText('Run the script.')).toBeInTheDocument();
    expect(sentBodies(requests, 'PUT /api/knowledge/documents/k1')).toEqual([
      {
        title: 'Deploy handbook',
        content: 'Run the script.',
        type: 'markdown',
        category: 'Engineering',
        tags: ['ops', 'release', 'ci', 'hidden'],
        file_size: '0 KB',
      },
    ]);

    await ui.click(within(screen.getByRole('dialog')).getByRole('button', { name: 'Delete' }));
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(window.confirm).toHaveBeenCalled();
    expect(requests.filter((r) => r.method === 'DELETE')).toHaveLength(1);
    expect(requests.filter((r) => r.method === 'GET' && r.url.endsWith('/summaries'))).toHaveLength(3);
  });

  it('opens the document named in the address, and downloads it through the desktop save dialog', async () => {
    library({ 'GET /api/knowledge/documents/k2': () => jsonResponse(200, { ...documents[1], views: 2 }) });
    const { host } = installSavingHost();
    await show('/knowledge?doc=k2');
    const dialog = within(await screen.findByRole('dialog', { name: 'Brand voice' }));
    expect(dialog.getByText('Unknown')).toBeInTheDocument();
    await user().click(dialog.getByRole('button', { name: 'Download' }));
    expect(host.invoke).toHaveBeenCalledWith('save_file', { name: 'Brand voice.txt', content: 'Warm and brief.' });
    expect(await dialog.findByText('Downloaded')).toBeInTheDocument();
  });

  it('copies the title and content on "Share" and says so', async () => {
    library({ 'GET /api/knowledge/documents/k1': () => jsonResponse(200, documents[0]) });
    await show();
    const ui = user();
    // The user-event set-up brings its own clipboard; the spy goes on that one.
    const writeText = vi.spyOn(navigator.clipboard, 'writeText').mockResolvedValue(undefined);
    await ui.click(screen.getByRole('button', { name: 'Deploy guide' }));
    await screen.findByText('Run the script.');
    await ui.click(screen.getByRole('button', { name: 'Share' }));
    expect(writeText).toHaveBeenCalledWith('Deploy guide\n\nRun the script.');
    expect(await screen.findByText('Copied to clipboard')).toBeInTheDocument();
  });

  it("says so when the opened document cannot be read, and leaves its text's actions off", async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    library({ 'GET /api/knowledge/documents/k1': () => jsonResponse(500, { detail: 'Down' }) });
    await show();
    await user().click(screen.getByRole('button', { name: 'Deploy guide' }));
    const dialog = within(screen.getByRole('dialog', { name: 'Deploy guide' }));
    expect(await dialog.findByText('The text could not be loaded.')).toBeInTheDocument();
    expect(dialog.getByText('Size').nextSibling).toHaveTextContent('0 KB');
    for (const name of ['Share', 'Download', 'Edit Document'])
      expect(dialog.getByRole('button', { name })).toBeDisabled();
  });

  it('logs a failed load and shows an empty library', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => undefined);
    fakeService({ 'GET /api/knowledge/summaries': () => jsonResponse(200, [{ id: 'x', title: 'No type' }]) });
    await show();
    expect(screen.getByText('No documents found')).toBeInTheDocument();
    expect(error).toHaveBeenCalledWith('Failed to load documents:', expect.any(Error));
  });
});

function installSavingHost() {
  installFakeHost();
  const host = window.wexlyHost!;
  const invoke = vi.fn(async (command: string, args?: Record<string, unknown>) =>
    command === 'save_file' ? true : Promise.reject(new Error(`unexpected ${command} ${JSON.stringify(args)}`)),
  );
  host.invoke = invoke;
  return { host: { invoke } };
}

describe('KnowledgeScreen and changes made elsewhere', { timeout: 30_000 }, () => {
  const summaryReads = (requests: { method: string; url: string }[]) =>
    requests.filter((r) => r.method === 'GET' && r.url.endsWith('/summaries')).length;

  it('shows a document added elsewhere in the grid as it stands, the open detail kept; its own changes load nothing', async () => {
    let listed = documents;
    const { requests } = library({
      'GET /api/knowledge/summaries': () => jsonResponse(200, summaries(listed)),
      'GET /api/knowledge/documents/k2': () => jsonResponse(200, documents[1]),
    });
    await show();
    const scroller = screen.getByRole('heading', { name: 'Knowledge Base' }).closest('div')!.parentElement;
    await user().click(screen.getByRole('button', { name: 'Brand voice' }));
    await screen.findByText('Warm and brief.');
    act(() => emitChange({ kind: 'document', id: 'k1', op: 'updated', revision: 1 }));
    await act(() => new Promise((resolve) => setTimeout(resolve, 300)));
    expect(summaryReads(requests)).toBe(1);

    listed = [...documents, { ...documents[0], id: 'k3', title: 'Incident notes', revision: 1 }];
    act(() => emitChange({ kind: 'document', id: 'k3', op: 'created', revision: 1 }));
    expect(await screen.findByRole('button', { name: 'Incident notes' })).toBeInTheDocument();
    expect(summaryReads(requests)).toBe(2);
    expect(screen.getByRole('dialog', { name: 'Brand voice' })).toBeInTheDocument();
    expect(screen.getByRole('heading', { name: 'Knowledge Base' }).closest('div')!.parentElement).toBe(scroller);
  });

  it('an edit refused as stale stays in the form with a notice, and saves over the stored revision', async () => {
    let current: Document = documents[0];
    const stored: Document = { ...documents[0], content: 'Run the new script.', revision: 3 };
    const answers = [
      () => jsonResponse(412, { detail: 'This document was changed elsewhere', current: (current = stored) }),
      (body: object) => jsonResponse(200, (current = { ...stored, ...body, revision: 4 })),
    ];
    const { requests } = library({
      'GET /api/knowledge/summaries': () => jsonResponse(200, summaries([current, documents[1]])),
      'GET /api/knowledge/documents/k1': () => jsonResponse(200, current),
      'PUT /api/knowledge/documents/k1': (request) => answers.shift()!(JSON.parse(request.body!)),
    });
    await show();
    const ui = user();
    await ui.click(screen.getByRole('button', { name: 'Deploy guide' }));
    await ui.click(await screen.findByRole('button', { name: 'Edit Document' }));
    const form = within(screen.getByRole('dialog', { name: 'Edit Document' }));
    await ui.clear(form.getByLabelText('Title'));
    await ui.type(form.getByLabelText('Title'), 'Mine');
    await ui.click(form.getByRole('button', { name: 'Save Changes' }));

    expect(await form.findByRole('status')).toHaveTextContent(
      'This document was changed on another device. Your changes are kept; review and save again.',
    );
    expect(form.getByLabelText('Title')).toHaveValue('Mine');
    await ui.click(form.getByRole('button', { name: 'Save Changes' }));
    await screen.findByRole('dialog', { name: 'Mine' });
    const puts = requests.filter((r) => r.method === 'PUT');
    expect(puts.map((r) => [r.headers['If-Match'], JSON.parse(r.body!).title])).toEqual([
      ['"1"', 'Mine'],
      ['"3"', 'Mine'],
    ]);
    expect(alert).not.toHaveBeenCalled();
  });
});

describe('KnowledgeScreen uploads', { timeout: 30_000 }, () => {
  /** The service's answer to one upload: the file's name without its ending as the title. */
  const made = (file: File): Document => ({
    ...documents[0],
    id: `u-${file.name}`,
    title: file.name.replace(/\.[^.]+$/, ''),
    type: file.name.endsWith('.md') ? 'markdown' : 'text',
    created_at: today,
    updated_at: today,
  });
  const sentFile = (request: RecordedRequest) => (request.payload as FormData).get('file') as File;
  const row = (name: string) => within(screen.getByRole('listitem', { name }));

  beforeEach(() => {
    uploadsOverFetch();
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
  });

  it('sends each chosen file as its own form, one at a time, and lists its progress, then the document or the reason', async () => {
    let listed = [...documents];
    const held = deferred<void>();
    const { requests } = library({
      'GET /api/knowledge/summaries': () => jsonResponse(200, summaries(listed)),
      'POST /api/knowledge/upload': async (request) => {
        const file = sentFile(request);
        if (file.name === 'notes.md') await held.promise;
        if (file.name === 'scan.pdf') return jsonResponse(422, { detail: 'The PDF could not be read: no text' });
        listed = [made(file), ...listed];
        return jsonResponse(201, listed[0]);
      },
    });
    await show();
    const ui = user();
    const huge = new File(['x'], 'huge.pdf');
    Object.defineProperty(huge, 'size', { value: 20 * 1024 * 1024 + 1 });
    const files = [
      new File(['# Notes'], 'notes.md'),
      new File(['%PDF'], 'scan.pdf'),
      huge,
      new File(['a'], 'todo.txt'),
    ];
    await ui.upload(screen.getByLabelText('Files to upload'), files);

    expect(await row('notes.md').findByText('50%')).toBeInTheDocument();
    expect(row('scan.pdf').getByText('Waiting')).toBeInTheDocument();
    expect(row('huge.pdf').getByText('20 MB is over the 20 MB limit')).toBeInTheDocument();
    held.resolve();

    expect(await row('todo.txt').findByText('Added')).toBeInTheDocument();
    expect(row('notes.md').getByText('Added')).toBeInTheDocument();
    expect(row('scan.pdf').getByText('The PDF could not be read: no text')).toBeInTheDocument();
    expect(await screen.findByRole('button', { name: 'todo' })).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'notes' })).toBeInTheDocument();
    const uploads = requests.filter((r) => r.url.endsWith('/api/knowledge/upload'));
    expect(uploads.map((r) => sentFile(r).name)).toEqual(['notes.md', 'scan.pdf', 'todo.txt']);
    expect(screen.getByText('2 added, 2 failed')).toBeInTheDocument();

    await ui.click(screen.getByRole('button', { name: 'Dismiss uploads' }));
    expect(screen.queryByRole('region', { name: 'Uploads' })).toBeNull();
  });

  it('outlines the library while files are dragged over it, and uploads what is dropped; other drags pass by', async () => {
    const { requests } = library({ 'POST /api/knowledge/upload': (r) => jsonResponse(201, made(sentFile(r))) });
    await show();
    const area = screen.getByRole('heading', { name: 'Knowledge Base' }).closest('header')!.parentElement!;
    const hint = () => screen.queryByText('Drop files to add them to the library');
    const file = new File(['plain'], 'readme.txt');
    const carrying = (types: string[], files: File[] = []) => ({ dataTransfer: { types, files, dropEffect: 'none' } });

    fireEvent.dragEnter(area, carrying(['text/plain']));
    expect(hint()).toBeNull();
    fireEvent.dragEnter(area, carrying(['Files']));
    // Moving onto a child enters it before the area is left: the hint stays.
    fireEvent.dragEnter(screen.getByRole('heading', { name: 'Knowledge Base' }), carrying(['Files']));
    fireEvent.dragLeave(area, carrying(['Files']));
    expect(hint()).toBeInTheDocument();
    fireEvent.dragLeave(screen.getByRole('heading', { name: 'Knowledge Base' }), carrying(['Files']));
    expect(hint()).toBeNull();

    fireEvent.dragEnter(area, carrying(['Files']));
    fireEvent.drop(area, carrying(['Files'], [file]));
    expect(hint()).toBeNull();
    expect(await row('readme.txt').findByText('Added')).toBeInTheDocument();
    expect(requests.filter((r) => r.url.endsWith('/api/knowledge/upload')).map((r) => sentFile(r).name)).toEqual([
      'readme.txt',
    ]);
  });
});
