import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { apiClient } from '../apiClient';
import { fakeChangeService } from '../../testing/fakeChangeStream';
import type { ChangeEvent } from './changeEvent';
import { HEALTHY_MS, SILENCE_MS, startChangeStream } from './changeStream';

let published: ChangeEvent[];
let stop: () => void;
let service: ReturnType<typeof fakeChangeService>;

/** Lets the faked network and the stream's reading run, and time pass. */
const pass = (ms = 0) => vi.advanceTimersByTimeAsync(ms);
const lastEventIds = () => service.requests.map((r) => r.headers['Last-Event-ID']);

beforeEach(() => {
  vi.useFakeTimers();
  apiClient.setToken('tok');
  service = fakeChangeService();
  published = [];
  stop = startChangeStream((event) => published.push(event));
});

afterEach(() => {
  stop();
  vi.useRealTimers();
  apiClient.setToken(null);
  vi.unstubAllGlobals();
});

describe('the connection', () => {
  it('GETs the events with the auth headers and hands over each change once, in order', async () => {
    await pass();
    expect(service.requests).toEqual([
      {
        url: `${apiClient.getBaseUrl()}/api/events`,
        method: 'GET',
        headers: { ...apiClient.getAuthHeaders(), Accept: 'text/event-stream' },
        body: undefined,
      },
    ]);
    const [connection] = service.connections;
    connection.write('retry: 3000\nid: 4\n\n: keep-alive\n');
    connection.send(5, { kind: 'task', id: 't1', op: 'updated', revision: 3 });
    connection.send(6, { kind: 'mystery', id: 'x', op: 'updated', revision: 1 });
    connection.write('id: 7\ndata: {"kind":"document",\n\n');
    connection.write('id: 8\r\ndata: {"kind":"column","id":"c1","op":"deleted","revision":2}\r\n\r\n');
    await pass();
    expect(published).toEqual([
      { kind: 'task', id: 't1', op: 'updated', revision: 3 },
      { kind: 'column', id: 'c1', op: 'deleted', revision: 2 },
    ]);
  });

  it('resumes from the last id seen, an id-only event included, without a reload', async () => {
    await pass();
    service.connections[0].send(11, { kind: 'note', id: 'n1', op: 'created', revision: 1 });
    service.connections[0].write('id: 12\n\n');
    service.connections[0].end();
    await pass(999);
    expect(service.requests).toHaveLength(1);
    await pass(1);
    expect(lastEventIds()).toEqual([undefined, '12']);
    expect(published.filter((e) => e.kind === 'resync')).toEqual([]);
  });

  it('passes a resync event on to the subscribers', async () => {
    await pass();
    service.connections[0].send(3, { kind: 'resync' });
    await pass();
    expect(published).toEqual([{ kind: 'resync' }]);
  });

  it('on a 400 for its id starts afresh at once and has everything reloaded', async () => {
    await pass();
    service.connections[0].send(40);
    service.connections[0].end();
    service.refuseNext(400);
    await pass(1000);
    // "At once": the fresh start waits for no back-off, only for the refusal to be read.
    await pass(1);
    expect(lastEventIds()).toEqual([undefined, '40', undefined]);
    expect(published).toEqual([{ kind: 'resync' }]);
  });
});

describe('back-off', () => {
  it.each([
    ['the service ends the answer', (s: typeof service) => s.connections.at(-1)!.end()],
    ['the network breaks', (s: typeof service) => s.connections.at(-1)!.fail()],
  ])('when %s, waits 1 s doubling to 30 s, and 1 s again after a healthy connection', async (_case, breakOff) => {
    await pass();
    const waits: number[] = [];
    for (let i = 0; i < 7; i++) {
      breakOff(service);
      const before = service.requests.length;
      let waited = 0;
      while (service.requests.length === before) waited += (await pass(500), 500);
      waits.push(waited);
    }
    expect(waits).toEqual([1000, 2000, 4000, 8000, 16000, 30000, 30000]);
    await pass(HEALTHY_MS);
    breakOff(service);
    await pass(1000);
    expect(service.requests).toHaveLength(9);
  });

  it('keeps backing off while refused, without a word', async () => {
    const log = vi.spyOn(console, 'error');
    const warn = vi.spyOn(console, 'warn');
    await pass();
    for (const status of [503, 401, 500]) service.refuseNext(status);
    service.connections[0].end();
    await pass(1000 + 2000 + 4000);
    expect(service.requests).toHaveLength(4);
    await pass(8000);
    expect(service.requests).toHaveLength(5);
    expect(log).not.toHaveBeenCalled();
    expect(warn).not.toHaveBeenCalled();
  });

  it('a fresh start after a refused first try has everything reloaded', async () => {
    stop();
    service.refuseNext(503);
    stop = startChangeStream((event) => published.push(event));
    await pass(1000);
    expect(lastEventIds()).toEqual([undefined, undefined, undefined]);
    expect(published).toEqual([{ kind: 'resync' }]);
  });
});

describe('a silent connection', () => {
  it('is taken for dead once not even a keep-alive came for a while, and made again from its last id', async () => {
    await pass();
    service.connections[0].send(21);
    await pass(SILENCE_MS - 1000);
    service.connections[0].write(': keep-alive\n');
    await pass(SILENCE_MS - 1000);
    expect(service.requests).toHaveLength(1);
    await pass(1000 + 1000);
    expect(lastEventIds()).toEqual([undefined, '21']);
    expect(published).toEqual([]);
  });
});

describe('stopping', () => {
  it('ends the open connection and never connects again', async () => {
    await pass();
    stop();
    service.connections[0].send(2, { kind: 'task', id: 't1', op: 'created', revision: 1 });
    await pass(LONG);
    expect(service.requests).toHaveLength(1);
    expect(published).toEqual([]);
  });

  it('cancels a reconnect that is waiting', async () => {
    await pass();
    service.connections[0].end();
    await pass(500);
    stop();
    await pass(LONG);
    expect(service.requests).toHaveLength(1);
  });
});

const LONG = 120_000;
