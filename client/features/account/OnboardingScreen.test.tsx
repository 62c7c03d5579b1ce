import { screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { deferred, fakeService, jsonResponse } from '../../testing/fakeFetch';
import { renderApp, reply, sentBodies } from '../../testing/renderApp';

// Keys go in without pauses: the machine running the tests may be busy.
const ui = userEvent.setup({ delay: null });

const ada = {
  id: 'u1',
  email: 'ada@example.com',
  full_name: 'Ada',
  profile_picture_url: null,
  created_at: '2026-01-01T00:00:00Z',
};

afterEach(() => {
  vi.unstubAllGlobals();
  sessionStorage.clear();
  localStorage.clear();
});

async function showOnboarding(routes: Parameters<typeof fakeService>[0] = {}) {
  const service = fakeService({ 'GET /api/auth/me': reply(ada), 'GET /api/integrations': reply([]), ...routes });
  renderApp({ path: '/onboarding', token: 'tok' });
  const field = await screen.findByLabelText('Your Name');
  return { service, field };
}

const path = () => screen.getByTestId('path');

describe('OnboardingScreen', () => {
  it('starts with the known name and, unchanged, moves on without sending anything', async () => {
    const { service, field } = await showOnboarding();
    expect(field).toHaveValue('Ada');
    expect(field).toHaveFocus();

    await ui.click(screen.getByRole('button', { name: 'Continue' }));

    await waitFor(() => expect(path()).toHaveTextContent('/connection'));
    expect(sentBodies(service.requests, 'PUT /api/auth/me')).toEqual([]);
  });

  it('sends one update, untrimmed, when Enter is pressed twice during the save', async () => {
    const update = deferred<Response>();
    const { service, field } = await showOnboarding({ 'PUT /api/auth/me': () => update.promise });

    await ui.clear(field);
    await ui.type(field, ' Ada Lovelace{Enter}{Enter}');
    expect(await screen.findByRole('button', { name: 'Saving...' })).toBeDisabled();

    update.resolve(jsonResponse(200, {}));
    await waitFor(() => expect(path()).toHaveTextContent('/connection'));
    expect(sentBodies(service.requests, 'PUT /api/auth/me')).toEqual([{ full_name: ' Ada Lovelace' }]);
    // The session refreshes the user so that every screen sees the new name.
    expect(sentBodies(service.requests, 'GET /api/auth/me')).toHaveLength(2);
  });

  it('disables Continue while the field holds only blanks, and Enter does nothing', async () => {
    const { service, field } = await showOnboarding();
    await ui.clear(field);
    await ui.type(field, '   {Enter}');

    expect(screen.getByRole('button', { name: 'Continue' })).toBeDisabled();
    expect(path()).toHaveTextContent('/onboarding');
    expect(sentBodies(service.requests, 'PUT /api/auth/me')).toEqual([]);
  });

  it('moves on even when the update fails', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {});
    const { field } = await showOnboarding({ 'PUT /api/auth/me': reply({ detail: 'boom' }, 500) });
    await ui.type(field, ' L{Enter}');
    await waitFor(() => expect(path()).toHaveTextContent('/connection'));
    expect(error).toHaveBeenCalledWith('Failed to update name:', expect.any(Error));
  });

  it('skips to home, completing onboarding without saving the name', async () => {
    const { service, field } = await showOnboarding();
    await ui.type(field, 'x');
    await ui.click(screen.getByRole('button', { name: 'Skip for now' }));

    await waitFor(() => expect(path()).toHaveTextContent('/home'));
    expect(localStorage.getItem('wexly_onboarding_completed')).toBe('true');
    expect(sentBodies(service.requests, 'PUT /api/auth/me')).toEqual([]);
  });
});
