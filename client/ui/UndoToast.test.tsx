import { act, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { subscribeChanges, type ChangeEvent } from '../core/changes';
import { TRASH_KINDS, type TrashKind } from '../core/trash';
import { fakeService, jsonResponse, type Route } from '../testing/fakeFetch';
import { offerUndo } from './undoOffer';
import { UndoToast } from './UndoToast';

/** Lets time pass, and the faked network answer within it. */
const pass = (ms: number) => act(() => vi.advanceTimersByTimeAsync(ms));
const toast = () => screen.queryByRole('status') ?? screen.queryByRole('alert');

function showToast(routes: Record<string, Route> = {}) {
  const service = fakeService(routes);
  render(<UndoToast />);
  return service;
}

const offer = (kind: TrashKind, id: string, title: string) => act(() => offerUndo({ kind, id, title }));

beforeEach(() => {
  vi.useFakeTimers();
});

afterEach(async () => {
  // The offer lives on between tests; time running out withdraws it.
  await pass(60_000);
  vi.useRealTimers();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe('Undo', () => {
  it.each(TRASH_KINDS)('restores the deleted %s and tells the screens it is back', async (kind) => {
    const service = showToast({
      [`POST /api/trash/${kind}/r1/restore`]: () => jsonResponse(200, { id: 'r1', revision: 7 }),
    });
    const heard: ChangeEvent[] = [];
    const stop = subscribeChanges([kind], (event) => heard.push(event));
    await offer(kind, 'r1', 'Groceries');
    const word = kind[0].toUpperCase() + kind.slice(1);
    expect(toast()).toHaveAccessibleName(`${word} moved to trash`);
    expect(toast()).toHaveTextContent('Groceries');

    fireEvent.click(screen.getByRole('button', { name: 'Undo' }));
    await pass(0);
    stop();
    expect(service.requests.map((r) => `${r.method} ${new URL(r.url).pathname}`)).toEqual([
      `POST /api/trash/${kind}/r1/restore`,
    ]);
    expect(heard).toEqual([{ kind, id: 'r1', op: 'created', revision: 7 }]);
    expect(toast()).toHaveAccessibleName(`${word} restored`);
    await pass(3000);
    expect(toast()).toBeNull();
  });

  it("shows the service's reason when the restore is refused, and keeps it up long enough to read", async () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    showToast({
      'POST /api/trash/note/n1/restore': () => jsonResponse(404, { detail: 'Not found in the trash' }),
    });
    await offer('note', 'n1', 'Plans');
    fireEvent.click(screen.getByRole('button', { name: 'Undo' }));
    await pass(0);
    expect(screen.getByRole('alert')).toHaveTextContent('Could not restore the note: Not found in the trash');
    expect(screen.queryByRole('button', { name: 'Undo' })).toBeNull();
    await pass(6000);
    expect(toast()).not.toBeNull();
    await pass(2000);
    expect(toast()).toBeNull();
  });

  it('waits for the answer however long it takes, then goes on', async () => {
    let answer!: (response: Response) => void;
    showToast({ 'POST /api/trash/task/t1/restore': () => new Promise<Response>((resolve) => (answer = resolve)) });
    await offer('task', 't1', 'Call Ada');
    fireEvent.click(screen.getByRole('button', { name: 'Undo' }));
    await pass(30_000);
    expect(screen.getByRole('button', { name: 'Restoring…' })).toBeDisabled();
    answer(jsonResponse(200, { id: 't1', revision: 2 }));
    await pass(0);
    expect(toast()).toHaveAccessibleName('Task restored');
  });
});

describe('how long it stays', () => {
  it('goes by itself about 6 seconds after the delete, or at once when dismissed', async () => {
    showToast();
    await offer('note', 'n1', 'Plans');
    await pass(5900);
    expect(toast()).not.toBeNull();
    await pass(100);
    expect(toast()).toBeNull();

    await offer('note', 'n2', 'Later');
    fireEvent.click(screen.getByRole('button', { name: 'Dismiss' }));
    expect(toast()).toBeNull();
  });

  it.each([
    [
      'the pointer is over it',
      (box: HTMLElement) => fireEvent.mouseEnter(box),
      (box: HTMLElement) => fireEvent.mouseLeave(box),
    ],
    [
      'focus is inside it',
      () => act(() => screen.getByRole('button', { name: 'Undo' }).focus()),
      () => act(() => screen.getByRole('button', { name: 'Undo' }).blur()),
    ],
  ])('stands still while %s, then takes only the time it had left', async (_case, enter, leave) => {
    showToast();
    await offer('document', 'd1', 'Handbook');
    await pass(5000);
    await enter(toast()!);
    await pass(60_000);
    expect(toast()).not.toBeNull();
    await leave(toast()!);
    await pass(900);
    expect(toast()).not.toBeNull();
    await pass(100);
    expect(toast()).toBeNull();
  });

  it('is replaced by a newer delete, which gets its own full time and its own undo', async () => {
    const service = showToast({
      'POST /api/trash/task/t2/restore': () => jsonResponse(200, { id: 't2', revision: 3 }),
    });
    await offer('note', 'n1', 'Plans');
    await pass(4000);
    await offer('task', 't2', 'Call Ada');
    expect(screen.getAllByRole('status')).toHaveLength(1);
    expect(toast()).toHaveAccessibleName('Task moved to trash');
    await pass(5900);
    expect(toast()).not.toBeNull();

    fireEvent.click(screen.getByRole('button', { name: 'Undo' }));
    await pass(0);
    expect(service.requests.map((r) => new URL(r.url).pathname)).toEqual(['/api/trash/task/t2/restore']);
  });

  it('does not outlive the signed-in frame: after a sign-out the next session starts without it', async () => {
    showToast();
    await offer('note', 'n1', 'Plans');
    const { unmount } = render(<UndoToast />);
    unmount();
    expect(toast()).toBeNull();
  });
});
