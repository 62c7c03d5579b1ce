import { screen, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { fakeService } from '../testing/fakeFetch';
import { renderApp, reply } from '../testing/renderApp';

// Keys go in without pauses: the machine running the tests may be busy.
const ui = userEvent.setup({ delay: null });

afterEach(() => vi.unstubAllGlobals());

const rail = () => screen.getByRole('navigation', { name: 'Side navigation' });
const bar = () => screen.getByRole('navigation', { name: 'Bottom navigation' });

/** The names of the entries marked as the current page, rail and bar together. */
function activeEntries() {
  return screen.queryAllByRole('button', { current: 'page' }).map((button) => {
    const visible = button.cloneNode(true) as HTMLElement;
    visible.querySelectorAll('[aria-hidden="true"]').forEach((glyph) => glyph.remove());
    return button.getAttribute('aria-label') ?? visible.textContent;
  });
}

describe('AppRoutes', () => {
  it('sends "/" on to the sign-in screen', () => {
    fakeService({});
    renderApp({ path: '/' });
    expect(screen.getByTestId('path')).toHaveTextContent('/login');
    expect(screen.getByRole('heading', { name: 'Welcome back' })).toBeInTheDocument();
  });

  it.each([
    ['/home', ['Home', 'Home']],
    ['/Home', []],
    ['/home/', []],
    ['/settings', ['Settings']],
    ['/knowledge', []],
  ])('on %s marks %j as the current page', (path, active) => {
    fakeService({});
    renderApp({ path });
    expect(activeEntries()).toEqual(active);
  });

  it('shows the frame with an empty content column on an unknown path', () => {
    fakeService({});
    renderApp({ path: '/no/such/place' });
    expect(rail()).toBeInTheDocument();
    expect(screen.getByTestId('content')).toBeEmptyDOMElement();
  });

  it('matches screens regardless of case and trailing slash', async () => {
    fakeService({ 'GET /api/settings': reply({ detail: 'no' }, 401) });
    vi.spyOn(console, 'error').mockImplementation(() => {});
    renderApp({ path: '/SETTINGS/' });
    expect(await screen.findByRole('heading', { name: 'Settings' })).toBeInTheDocument();
    vi.restoreAllMocks();
  });

  it('puts the rail inside the content column on "/chat", once', () => {
    fakeService({});
    renderApp({ path: '/chat' });
    expect(within(screen.getByTestId('content')).getByRole('navigation', { name: 'Side navigation' })).toBe(rail());
    expect(within(bar()).getByRole('button', { name: 'AI Agent' })).toHaveAttribute('aria-current', 'page');
  });

  it("moves to an entry's path when pressed, without guards", async () => {
    fakeService({});
    renderApp({ path: '/home' });
    await ui.click(within(rail()).getByRole('button', { name: 'Tasks' }));
    expect(screen.getByTestId('path')).toHaveTextContent('/tasks');
    await ui.click(within(rail()).getByRole('button', { name: 'Settings' }));
    expect(screen.getByTestId('path')).toHaveTextContent('/settings');
  });
});
