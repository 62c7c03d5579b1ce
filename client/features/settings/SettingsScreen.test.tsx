import { screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { deferred, fakeService, jsonResponse, type Route } from '../../testing/fakeFetch';
import { renderApp, reply, sentBodies, signedInUser as user } from '../../testing/renderApp';

// Keys go in without pauses: the machine running the tests may be busy.
const ui = userEvent.setup({ delay: null });

const loaded = {
  notifications: true,
  auto_save: false,
  theme: 'midnight',
  language: 'en',
  ai_model: 'wexly-large',
  ai_temperature: 0.35,
  user_id: 'u1',
};

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

function showSettings(routes: Record<string, Route> = {}) {
  const service = fakeService({
    'GET /api/auth/me': reply(user),
    'GET /api/settings': reply(loaded),
    'GET /api/integrations': reply([]),
    'PUT /api/settings': reply({}),
    ...routes,
  });
  renderApp({ path: '/settings', token: 'tok' });
  return service;
}

describe('SettingsScreen', () => {
  it('saves exactly the six fields, with the untouched ones as loaded', async () => {
    const alert = vi.spyOn(window, 'alert').mockImplementation(() => {});
    const service = showSettings();

    await ui.click(await screen.findByRole('switch', { name: 'Auto-save' }));
    await ui.selectOptions(screen.getByLabelText('Language'), 'Español');
    await ui.click(screen.getByRole('button', { name: 'Save Changes' }));

    await waitFor(() => expect(alert).toHaveBeenCalledWith('Settings saved successfully!'));
    expect(sentBodies(service.requests, 'PUT /api/settings')).toEqual([
      {
        notifications: true,
        auto_save: true,
        theme: 'midnight',
        language: 'es',
        ai_model: 'wexly-large',
        ai_temperature: 0.35,
      },
    ]);
  });

  it('sends one save for two quick presses, and keeps the changes after a failed save', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const answer = deferred<Response>();
    const service = showSettings({ 'PUT /api/settings': () => answer.promise });

    await ui.click(await screen.findByRole('switch', { name: 'Enable Notifications' }));
    await ui.click(screen.getByRole('button', { name: 'Save Changes' }));
    const busy = screen.getByRole('button', { name: 'Saving...' });
    expect(busy).toBeDisabled();
    await ui.click(busy);
    answer.resolve(jsonResponse(500, { detail: 'down' }));

    expect(await screen.findByRole('alert')).toHaveTextContent('Failed to save settings');
    expect(sentBodies(service.requests, 'PUT /api/settings')).toHaveLength(1);
    expect(screen.getByRole('switch', { name: 'Enable Notifications' })).toHaveAttribute('aria-checked', 'false');
  });

  it('after a failed load shows the error, no preferences, and an inert Save Changes', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {});
    const service = showSettings({
      'GET /api/integrations': reply([{ id: 'i1', integration_name: 'slack', is_connected: true }]),
      'GET /api/settings': reply({ detail: 'down' }, 500),
    });

    expect(await screen.findByRole('alert')).toHaveTextContent('Failed to load settings');
    expect(screen.queryByRole('switch')).not.toBeInTheDocument();
    await ui.click(screen.getByRole('button', { name: 'Save Changes' }));
    expect(sentBodies(service.requests, 'PUT /api/settings')).toEqual([]);

    // The list that did load is dropped too.
    await ui.click(screen.getByRole('button', { name: 'Integrations' }));
    expect(screen.getByText('No integrations connected yet')).toBeInTheDocument();
  });

  it('disconnecting removes every card with that id', async () => {
    const service = showSettings({
      'GET /api/integrations': reply([
        { id: 'dup', integration_name: 'slack', is_connected: true },
        { id: 'keep', integration_name: 'my_custom_tool', is_connected: false },
        { id: 'dup', integration_name: 'github', is_connected: true },
      ]),
      'DELETE /api/integrations/dup': () => new Response(null, { status: 204 }),
    });
    await ui.click(await screen.findByRole('button', { name: 'Integrations' }));
    expect(screen.getAllByRole('button', { name: /^Disconnect/ })).toHaveLength(3);
    expect(screen.getByText('My Custom_tool')).toBeInTheDocument();
    expect(screen.getByText('Not connected')).toBeInTheDocument();

    await ui.click(screen.getByRole('button', { name: 'Disconnect Slack' }));

    await waitFor(() => expect(screen.getAllByRole('button', { name: /^Disconnect/ })).toHaveLength(1));
    expect(screen.getByRole('button', { name: 'Disconnect My Custom_tool' })).toBeInTheDocument();
    expect(sentBodies(service.requests, 'DELETE /api/integrations/dup')).toHaveLength(1);
  });

  it('shows the account read-only with the upper-cased initial, and the security overview', async () => {
    const service = showSettings();
    await ui.click(await screen.findByRole('button', { name: 'Account' }));
    expect(screen.getByLabelText('Full Name')).toHaveValue('ada');
    expect(screen.getByLabelText('Email Address')).toHaveAttribute('readonly');
    const picture = screen.getByText('Profile Picture').parentElement!;
    expect(within(picture).getByText('A')).toBeInTheDocument();

    await ui.click(screen.getByRole('button', { name: 'Change Photo' }));
    await ui.click(screen.getByRole('button', { name: 'Security' }));
    const sentBefore = service.requests.length;
    for (const name of ['Update Password', 'Enable 2FA']) {
      await ui.click(screen.getByRole('button', { name }));
    }
    // The actionless buttons send nothing and leave the screen as it was.
    expect(service.requests).toHaveLength(sentBefore);
    expect(screen.getByText('Windows Desktop')).toBeInTheDocument();
  });
});
