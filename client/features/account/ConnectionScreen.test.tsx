import { screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { fakeService, jsonResponse, type Route } from '../../testing/fakeFetch';
import { renderApp, reply, sentBodies } from '../../testing/renderApp';

// Keys go in without pauses: the machine running the tests may be busy.
const ui = userEvent.setup({ delay: null });

afterEach(() => {
  vi.unstubAllGlobals();
  localStorage.clear();
});

function showConnection(routes: Record<string, Route>) {
  const service = fakeService({ 'GET /api/integrations': reply([]), ...routes });
  renderApp({ path: '/connection' });
  return service;
}

const path = () => screen.getByTestId('path');

async function tick(name: string, key?: string) {
  await ui.click(screen.getByRole('checkbox', { name }));
  if (key !== undefined) await ui.type(screen.getByLabelText(`API Key for ${name}`), key);
}

describe('ConnectionScreen', () => {
  it('creates the ticked tools one after another in table order, then completes onboarding', async () => {
    let inFlight = 0;
    const service = showConnection({
      'POST /api/integrations': async () => {
        inFlight += 1;
        expect(inFlight).toBe(1);
        await new Promise((r) => setTimeout(r, 10));
        inFlight -= 1;
        return jsonResponse(200, { id: 'x' });
      },
    });
    // Ticked in the opposite order of the table, and one without a key.
    await tick('GitHub');
    await tick('Slack', 'xoxb-1');

    await ui.click(screen.getByRole('button', { name: 'Continue' }));

    await waitFor(() => expect(path()).toHaveTextContent('/home'));
    expect(sentBodies(service.requests, 'POST /api/integrations')).toEqual([
      { integration_name: 'slack', api_key: 'xoxb-1', is_connected: true },
      { integration_name: 'github', api_key: '', is_connected: true },
    ]);
    expect(localStorage.getItem('wexly_onboarding_completed')).toBe('true');
  });

  it('stops at the first failure and shows its message', async () => {
    const service = showConnection({
      'POST /api/integrations': ({ body }) =>
        JSON.parse(body!).integration_name === 'slack'
          ? jsonResponse(400, { detail: 'Key refused' })
          : jsonResponse(200, { id: 'x' }),
    });
    await tick('Google Workspace', 'g');
    await tick('Slack', 's');
    await tick('GitHub', 'h');

    await ui.click(screen.getByRole('button', { name: 'Continue' }));

    expect(await screen.findByRole('alert')).toHaveTextContent('Key refused');
    expect(
      sentBodies(service.requests, 'POST /api/integrations').map(
        (body) => (body as { integration_name: string }).integration_name,
      ),
    ).toEqual(['google_workspace', 'slack']);
    expect(path()).toHaveTextContent('/connection');
    expect(screen.getByRole('button', { name: 'Continue' })).toBeEnabled();
    expect(localStorage.getItem('wexly_onboarding_completed')).toBeNull();
  });

  it('opens a stored connected tool ticked with its key, and keeps a key across untick and tick', async () => {
    showConnection({
      'GET /api/integrations': reply([
        { id: 'n1', integration_name: 'notion', is_connected: true, api_key: 'secret_n' },
        { id: 'n2', integration_name: 'notion', is_connected: false, api_key: 'later' },
      ]),
    });
    const notion = await screen.findByRole('checkbox', { name: 'Notion', checked: true });
    expect(screen.getByLabelText('API Key for Notion')).toHaveValue('secret_n');

    await ui.click(notion);
    expect(screen.queryByLabelText('API Key for Notion')).not.toBeInTheDocument();
    await ui.click(notion);
    expect(screen.getByLabelText('API Key for Notion')).toHaveValue('secret_n');
  });

  it('with nothing ticked, Continue sends nothing and opens home', async () => {
    const service = showConnection({});
    await ui.click(screen.getByRole('button', { name: 'Continue' }));
    await waitFor(() => expect(path()).toHaveTextContent('/home'));
    expect(sentBodies(service.requests, 'POST /api/integrations')).toEqual([]);
  });
});
