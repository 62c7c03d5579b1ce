import { screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { deferred, fakeService, jsonResponse } from '../../testing/fakeFetch';
import { renderApp, reply, sentBodies } from '../../testing/renderApp';

// Keys go in without pauses: the machine running the tests may be busy.
const ui = userEvent.setup({ delay: null });

const user = {
  id: 'u1',
  email: 'ada@example.com',
  full_name: 'Ada',
  profile_picture_url: null,
  created_at: '2026-01-01T00:00:00Z',
};
const loginReply = reply({ access_token: 'tok', user });

afterEach(() => {
  vi.unstubAllGlobals();
  sessionStorage.clear();
});

async function fillSignIn(email: string, password: string) {
  await ui.type(screen.getByLabelText('Email'), email);
  await ui.type(screen.getByLabelText('Password'), password);
}

describe('LoginScreen', () => {
  it('keeps the fields across mode switches and never sends full_name when signing in', async () => {
    const service = fakeService({ 'POST /api/auth/login': loginReply });
    renderApp({ path: '/login' });

    await fillSignIn('ada@example.com', 'secret123');
    await ui.click(screen.getByRole('button', { name: 'Sign Up' }));
    expect(screen.queryByRole('button', { name: 'Fill Demo Credentials' })).not.toBeInTheDocument();
    await ui.type(screen.getByLabelText('Full Name'), 'Ada Lovelace');
    expect(screen.getByLabelText('Email')).toHaveValue('ada@example.com');

    await ui.click(screen.getByRole('button', { name: 'Sign In' }));
    expect(screen.queryByLabelText('Full Name')).not.toBeInTheDocument();
    expect(screen.getByLabelText('Password')).toHaveValue('secret123');
    await ui.click(screen.getByRole('button', { name: 'Sign Up' }));
    expect(screen.getByLabelText('Full Name')).toHaveValue('Ada Lovelace');
    await ui.click(screen.getByRole('button', { name: 'Sign In' }));

    await ui.click(screen.getByRole('button', { name: 'Sign In' }));
    await waitFor(() => expect(screen.getByTestId('path')).toHaveTextContent('/home'));
    expect(sentBodies(service.requests, 'POST /api/auth/login')).toEqual([
      { email: 'ada@example.com', password: 'secret123' },
    ]);
  });

  it('disables every control and reads "Loading..." while signing in, then shows the refusal', async () => {
    const answer = deferred<Response>();
    fakeService({ 'POST /api/auth/login': () => answer.promise });
    renderApp({ path: '/login' });

    await fillSignIn('ada@example.com', 'wrong-pass');
    await ui.click(screen.getByRole('button', { name: 'Sign In' }));

    expect(await screen.findByRole('button', { name: 'Loading...' })).toBeDisabled();
    for (const name of ['Fill Demo Credentials', 'Sign Up']) {
      expect(screen.getByRole('button', { name })).toBeDisabled();
    }
    expect(screen.getByLabelText('Email')).toBeDisabled();
    expect(screen.getByLabelText('Password')).toBeDisabled();

    answer.resolve(jsonResponse(401, { detail: 'Incorrect email or password' }));
    expect(await screen.findByRole('alert')).toHaveTextContent('Incorrect email or password');
    expect(screen.getByRole('button', { name: 'Sign In' })).toBeEnabled();
    expect(screen.getByLabelText('Email')).toHaveValue('ada@example.com');
    expect(screen.getByTestId('path')).toHaveTextContent('/login');
  });

  it('registers with the name exactly as typed and moves to onboarding', async () => {
    const service = fakeService({
      'POST /api/auth/register': reply({ access_token: 'tok', id: 'u2', email: 'bo@example.com', full_name: ' Bo ' }),
    });
    renderApp({ path: '/login' });

    await ui.click(screen.getByRole('button', { name: 'Sign Up' }));
    await fillSignIn('bo@example.com', 'secret123');
    await ui.type(screen.getByLabelText('Full Name'), ' Bo ');
    await ui.click(screen.getByRole('button', { name: 'Create Account' }));

    await waitFor(() => expect(screen.getByTestId('path')).toHaveTextContent('/onboarding'));
    expect(sentBodies(service.requests, 'POST /api/auth/register')[0]).toEqual({
      email: 'bo@example.com',
      password: 'secret123',
      full_name: ' Bo ',
    });
  });

  it('fills the configured demo account without submitting', async () => {
    const service = fakeService({});
    window.__WEXLY_CONFIG__ = { demoEmail: 'demo@example.com', demoPassword: 'Demo12345x' };
    try {
      renderApp({ path: '/login' });
      await ui.type(screen.getByLabelText('Email'), 'old@example.com');
      await ui.click(screen.getByRole('button', { name: 'Fill Demo Credentials' }));
      expect(screen.getByLabelText('Email')).toHaveValue('demo@example.com');
      expect(screen.getByLabelText('Password')).toHaveValue('Demo12345x');
      expect(service.requests).toEqual([]);
    } finally {
      delete window.__WEXLY_CONFIG__;
    }
  });
});
