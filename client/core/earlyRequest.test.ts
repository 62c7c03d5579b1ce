import { describe, expect, it, vi } from 'vitest';
import { EARLY_REQUEST_FRESH_MS, earlyRequest } from './earlyRequest';

function counted() {
  let clock = 0;
  let sent = 0;
  const request = earlyRequest(
    () => Promise.resolve(++sent),
    () => clock,
  );
  return { request, sent: () => sent, wait: (ms: number) => (clock += ms) };
}

describe('earlyRequest', () => {
  it('hands the request begun on entry to the screen, once', async () => {
    const { request, sent } = counted();
    request.begin();
    request.begin();
    expect(sent()).toBe(1);
    await expect(request.take()).resolves.toBe(1);
    await expect(request.take()).resolves.toBe(2);
  });

  it('asks anew when nothing was begun, or what was begun has waited too long', async () => {
    const { request, wait } = counted();
    await expect(request.take()).resolves.toBe(1);
    request.begin();
    wait(EARLY_REQUEST_FRESH_MS);
    await expect(request.take()).resolves.toBe(3);
  });

  it('begins again once the waiting answer is too old to be taken', () => {
    const { request, sent, wait } = counted();
    request.begin();
    wait(EARLY_REQUEST_FRESH_MS + 1);
    request.begin();
    expect(sent()).toBe(2);
  });

  it('tells the answer once it is in, until it is taken or too old', async () => {
    const { request, wait } = counted();
    const answer = request.begin();
    expect(request.arrived()).toBeUndefined();
    await answer;
    expect(request.arrived()).toEqual({ value: 1 });
    wait(EARLY_REQUEST_FRESH_MS);
    expect(request.arrived()).toBeUndefined();
    await request.begin();
    await request.take();
    expect(request.arrived()).toBeUndefined();
  });

  it('forgets an answer used as it came in without asking again', async () => {
    const { request, sent } = counted();
    await request.begin();
    request.forget();
    expect(request.arrived()).toBeUndefined();
    expect(sent()).toBe(1);
  });

  it('leaves a failure untaken without an unhandled rejection, and hands it to the taker', async () => {
    const unhandled = vi.fn();
    process.on('unhandledRejection', unhandled);
    const request = earlyRequest(() => Promise.reject(new Error('down')));
    request.begin();
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(unhandled).not.toHaveBeenCalled();
    await expect(request.take()).rejects.toThrow('down');
    process.off('unhandledRejection', unhandled);
  });
});
