import { screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { deferred, fakeService, jsonResponse, type RecordedRequest, type Route } from '../../testing/fakeFetch';
import { renderApp, reply } from '../../testing/renderApp';
import type { NoteVersion } from './noteRecords';
import { storedNoteFake } from './storedNoteFake';

const ui = userEvent.setup({ delay: null });

const user = { id: 'u1', email: 'a@example.com', full_name: 'A', profile_picture_url: null, created_at: '' };

const OLD: NoteVersion = {
  id: 'v2',
  created_at: '2026-03-09T09:30:00Z',
  title: 'Shopping',
  content: '# Market\n\nApples, pears, plums and figs',
  content_length: 40,
};
const OLDER: NoteVersion = {
  id: 'v1',
  created_at: '2026-03-08T08:00:00Z',
  title: 'List',
  content: 'Apples',
  content_length: 6,
};

const entry = ({ content: _content, ...listed }: NoteVersion) => listed;

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

/**
 * Note n1 open in the editor, at revision 3, with two kept versions; the restore answers as the
 * service does: refused with 412 and the stored note when If-Match names an older revision.
 */
function showHistory(routes: Record<string, Route> = {}, savesWaitFor: Promise<void> = Promise.resolve()) {
  const stored = storedNoteFake({
    id: 'n1',
    title: 'Shopping',
    content: 'Figs',
    is_pinned: false,
    created_at: '2026-03-01T12:00:00Z',
    revision: 3,
  });
  const storedRoutes = stored.routes();
  const service = fakeService({
    'GET /api/auth/me': reply(user),
    'GET /api/notes/collections': reply([]),
    'GET /api/notes': () => jsonResponse(200, [stored.note]),
    ...storedRoutes,
    'PUT /api/notes/n1': async (request: RecordedRequest) => {
      await savesWaitFor;
      return storedRoutes['PUT /api/notes/n1'](request);
    },
    'GET /api/notes/n1/versions': reply([entry(OLD), entry(OLDER)]),
    'GET /api/notes/n1/versions/v2': reply(OLD),
    'GET /api/notes/n1/versions/v1': reply(OLDER),
    'POST /api/notes/n1/versions/v2/restore': (request: RecordedRequest) => {
      if (request.headers['If-Match'] !== `"${stored.note.revision}"`)
        return jsonResponse(412, { detail: 'This note was changed elsewhere', current: stored.note });
      stored.write({ title: OLD.title, content: OLD.content });
      return jsonResponse(200, stored.note);
    },
    ...routes,
  });
  renderApp({ path: '/notes?note=n1', token: 'tok' });
  return { service, stored };
}

/** "METHOD path If-Match" of every write, in the order sent. */
const writes = (requests: RecordedRequest[]) =>
  requests
    .filter((r) => r.method !== 'GET')
    .map((r) => `${r.method} ${new URL(r.url).pathname} ${r.headers['If-Match'] ?? '-'}`);

async function typeAtEnd(text: string) {
  const body = await screen.findByLabelText('Note content');
  await ui.type(body, `{Control>}{End}{/Control}${text}`);
  return body;
}

async function openHistory() {
  await ui.click(screen.getByRole('button', { name: 'Note history' }));
  return screen.findByRole('dialog', { name: 'Note history' });
}

describe('the note history', () => {
  it('lists the kept versions and shows the newest rendered, read-only', async () => {
    showHistory();
    await screen.findByLabelText('Note content');
    const dialog = await openHistory();
    const versions = within(dialog).getByRole('list', { name: 'Versions' });
    expect(
      within(versions)
        .getAllByRole('button')
        .map((b) => b.textContent),
    ).toEqual([expect.stringMatching(/Shopping40 characters$/), expect.stringMatching(/List6 characters$/)]);
    const shown = await within(dialog).findByTestId('version-text');
    expect(within(shown).getByRole('heading', { name: 'Market' })).toBeInTheDocument();
    expect(within(shown).queryByRole('textbox')).toBeNull();

    await ui.click(within(versions).getAllByRole('button')[1]);
    await waitFor(() => expect(within(dialog).getByTestId('version-text')).toHaveTextContent('Apples'));
  });

  it('saves what was typed, then restores over it; the editor shows the restored text and goes on from its revision', async () => {
    // The save that leaving the text for the dialog starts is still on its way as Restore is pressed.
    const saveLands = deferred<void>();
    const { service } = showHistory({}, saveLands.promise);
    await typeAtEnd(' and dates');
    const dialog = await openHistory();
    await within(dialog).findByTestId('version-text');
    await ui.click(within(dialog).getByRole('button', { name: 'Restore this version' }));
    saveLands.resolve();

    await waitFor(() => expect(screen.queryByRole('dialog', { name: 'Note history' })).toBeNull());
    const body = screen.getByLabelText('Note content');
    expect(body).toHaveTextContent('# MarketApples, pears, plums and figs');
    expect(screen.getByLabelText('Title')).toHaveValue('Shopping');
    // The typed words reached the service before the restore: it keeps them as a version.
    expect(writes(service.requests)).toEqual(['PUT /api/notes/n1 "3"', 'POST /api/notes/n1/versions/v2/restore "4"']);
    expect(JSON.parse(service.requests.find((r) => r.method === 'PUT')!.body!).content).toBe('Figs and dates');

    await ui.type(body, '{Control>}{End}{/Control}!');
    await ui.click(screen.getByRole('button', { name: 'Back' }));
    await waitFor(() => expect(writes(service.requests).at(-1)).toBe('PUT /api/notes/n1 "5"'));
  });

  it('takes in a change made elsewhere meanwhile and restores over that too', async () => {
    const { service, stored } = showHistory();
    await screen.findByLabelText('Note content');
    const dialog = await openHistory();
    await within(dialog).findByTestId('version-text');
    stored.write({ content: 'Figs, from the phone' });
    await ui.click(within(dialog).getByRole('button', { name: 'Restore this version' }));

    await waitFor(() => expect(screen.queryByRole('dialog', { name: 'Note history' })).toBeNull());
    expect(screen.getByLabelText('Note content')).toHaveTextContent('Apples, pears, plums and figs');
    expect(writes(service.requests)).toEqual([
      'POST /api/notes/n1/versions/v2/restore "3"',
      'POST /api/notes/n1/versions/v2/restore "4"',
    ]);
  });

  it.each([
    [
      'the restore is refused',
      { 'POST /api/notes/n1/versions/v2/restore': reply({ detail: 'Version not found' }, 404) },
      'Could not restore this version: Version not found',
      1,
    ],
    [
      'what was typed cannot be saved first',
      { 'PUT /api/notes/n1': reply({ detail: 'The store is busy' }, 503) },
      'Could not restore this version: Your latest changes are not saved, so nothing was restored. Save them first.',
      0,
    ],
  ])('when %s, says why and loses nothing typed', async (_case, routes, message, restores) => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    const { service } = showHistory(routes);
    await typeAtEnd(' and dates');
    const dialog = await openHistory();
    await within(dialog).findByTestId('version-text');
    await ui.click(within(dialog).getByRole('button', { name: 'Restore this version' }));

    expect(await within(dialog).findByRole('alert')).toHaveTextContent(message);
    expect(within(dialog).getByRole('button', { name: 'Restore this version' })).toBeEnabled();
    expect(screen.getByLabelText('Note content')).toHaveTextContent('Figs and dates');
    expect(writes(service.requests).filter((write) => write.startsWith('POST'))).toHaveLength(restores);
  });

  it('on a narrow window shows the list first, then one version with a way back', async () => {
    vi.stubGlobal('innerWidth', 390);
    showHistory();
    await screen.findByLabelText('Note content');
    const dialog = await openHistory();
    const versions = await within(dialog).findByRole('list', { name: 'Versions' });
    expect(within(dialog).queryByTestId('version-text')).toBeNull();

    await ui.click(within(versions).getAllByRole('button')[1]);
    expect(await within(dialog).findByTestId('version-text')).toHaveTextContent('Apples');
    expect(within(dialog).queryByRole('list', { name: 'Versions' })).toBeNull();
    await ui.click(within(dialog).getByRole('button', { name: 'All versions' }));
    expect(within(dialog).getByRole('list', { name: 'Versions' })).toBeInTheDocument();
  });

  it('explains when versions are kept while there are none yet', async () => {
    showHistory({ 'GET /api/notes/n1/versions': reply([]) });
    await screen.findByLabelText('Note content');
    const dialog = await openHistory();
    expect(await within(dialog).findByText('No earlier versions yet')).toBeInTheDocument();
  });
});
