import { afterEach, describe, expect, it, vi } from 'vitest';
import { ApiClient } from './apiClient';
import { StaleWriteError } from './staleWrite';
import { fakeFetch, jsonResponse, textResponse } from '../testing/fakeFetch';

const BASE = 'https://service.test';
const KEY = 'k'.repeat(59);
const client = (token: string | null = null) => {
  const c = new ApiClient({ serviceUrl: BASE, apiKey: KEY });
  c.setToken(token);
  return c;
};

afterEach(() => vi.unstubAllGlobals());

describe('header sets', () => {
  it.each([
    ['no token', null, {}],
    ['an empty token', '', {}],
    ['a token', 'tok', { Authorization: 'Bearer tok' }],
  ])('with %s', (_case, token, bearer) => {
    const c = client(token);
    expect(c.getAuthHeaders()).toEqual({ 'X-API-Key': KEY, ...bearer });
    expect(c.getHeaders()).toEqual({ 'Content-Type': 'application/json', 'X-API-Key': KEY, ...bearer });
  });

  it('follows the token from one request to the next', async () => {
    const { requests } = fakeFetch(() => jsonResponse(200, {}));
    const c = client('old');
    await c.get('/api/a');
    c.setToken('new');
    await c.get('/api/a');
    c.setToken(null);
    await c.get('/api/a');
    expect(requests.map((r) => r.headers.Authorization)).toEqual(['Bearer old', 'Bearer new', undefined]);
  });
});

describe('operations', () => {
  it.each([
    ['get', 'GET', (c: ApiClient) => c.get('/api/tasks?status=pending'), undefined],
    ['post', 'POST', (c: ApiClient) => c.post('/api/tasks?status=pending', { title: 'A' }), '{"title":"A"}'],
    ['put', 'PUT', (c: ApiClient) => c.put('/api/tasks?status=pending', { title: 'B' }), '{"title":"B"}'],
    ['patch', 'PATCH', (c: ApiClient) => c.patch('/api/tasks?status=pending', { position: 0 }), '{"position":0}'],
    ['delete', 'DELETE', (c: ApiClient) => c.delete('/api/tasks?status=pending'), undefined],
  ])('%s sends its method, the path unchanged, the full header set and its body', async (_name, method, call, body) => {
    const { requests } = fakeFetch(() => jsonResponse(200, { ok: true }));
    await call(client('tok'));
    expect(requests).toEqual([
      {
        url: `${BASE}/api/tasks?status=pending`,
        method,
        headers: { 'Content-Type': 'application/json', 'X-API-Key': KEY, Authorization: 'Bearer tok' },
        body,
      },
    ]);
  });

  it('returns the parsed answer', async () => {
    fakeFetch(() => jsonResponse(201, [{ id: '1' }]));
    await expect(client().post('/api/x', {})).resolves.toEqual([{ id: '1' }]);
  });

  it.each([
    ['the record', () => jsonResponse(200, { id: '1' }), { id: '1' }],
    ['null when there is none', () => jsonResponse(404, { detail: 'Note not found' }), null],
  ])('find answers %s', async (_case, answer, found) => {
    const { requests } = fakeFetch(answer);
    await expect(client().find('/api/notes/1')).resolves.toEqual(found);
    expect(requests[0]).toMatchObject({ method: 'GET', url: `${BASE}/api/notes/1` });
  });

  it('find throws every other refusal', async () => {
    fakeFetch(() => jsonResponse(500, { detail: 'Boom' }));
    await expect(client().find('/api/notes/1')).rejects.toThrow(new Error('Boom'));
  });

  it('drops a trailing slash of the base URL', async () => {
    const { requests } = fakeFetch(() => jsonResponse(200, {}));
    await new ApiClient({ serviceUrl: `${BASE}/`, apiKey: KEY }).get('/api/x');
    expect(requests[0].url).toBe(`${BASE}/api/x`);
  });
});

describe('conditional writes', () => {
  it.each([
    ['put', 'PUT', (c: ApiClient) => c.put('/api/tasks/t1', { title: 'B' }, { ifMatch: 7 })],
    ['delete', 'DELETE', (c: ApiClient) => c.delete('/api/tasks/t1', { ifMatch: 7 })],
    ['post', 'POST', (c: ApiClient) => c.post('/api/notes/n1/versions/v1/restore', undefined, { ifMatch: 7 })],
  ])('%s names the revision it started from', async (_name, method, call) => {
    const { requests } = fakeFetch(() => jsonResponse(200, {}));
    await call(client('tok'));
    expect(requests[0]).toMatchObject({ method, headers: { 'If-Match': '"7"', Authorization: 'Bearer tok' } });
  });

  it('sends no If-Match without a revision', async () => {
    const { requests } = fakeFetch(() => jsonResponse(200, {}));
    await client().put('/api/x', {});
    await client().delete('/api/x', {});
    expect(requests.map((r) => r.headers['If-Match'])).toEqual([undefined, undefined]);
  });

  it.each([
    ['put', (c: ApiClient) => c.put('/api/tasks/t1', {}, { ifMatch: 1 })],
    ['delete', (c: ApiClient) => c.delete('/api/tasks/t1', { ifMatch: 1 })],
    ['put without If-Match', (c: ApiClient) => c.put('/api/tasks/t1', {})],
  ])('%s refused as stale throws the detail and the stored record', async (_name, call) => {
    const current = { id: 't1', title: 'Theirs', revision: 4 };
    fakeFetch(() => jsonResponse(412, { detail: 'This task was changed elsewhere', current }));
    const failure = await call(client()).catch((e: unknown) => e);
    expect(failure).toBeInstanceOf(StaleWriteError);
    expect(failure).toBeInstanceOf(Error);
    expect(failure).toMatchObject({ message: 'This task was changed elsewhere', current });
  });

  it('a 412 without a readable body is still stale, with nothing current', async () => {
    fakeFetch(() => textResponse(412, 'gone wrong'));
    const failure = await client()
      .put('/api/x', {}, { ifMatch: 2 })
      .catch((e: unknown) => e);
    expect(failure).toBeInstanceOf(StaleWriteError);
    expect(failure).toMatchObject({ message: 'Unknown error', current: undefined });
  });

  it.each([400, 404, 409])('a %s after If-Match throws as every other refusal does', async (status) => {
    fakeFetch(() => jsonResponse(status, { detail: 'No', current: {} }));
    const failure = await client()
      .put('/api/x', {}, { ifMatch: 2 })
      .catch((e: unknown) => e);
    expect(failure).not.toBeInstanceOf(StaleWriteError);
    expect(failure).toEqual(new Error('No'));
  });
});

describe('refusals and failures', () => {
  it.each([
    ['JSON detail', () => jsonResponse(400, { detail: 'Email already registered' }), 'Email already registered'],
    ['JSON detail on a 500', () => jsonResponse(500, { detail: 'Boom' }), 'Boom'],
    ['HTML error page', () => textResponse(502, '<html><body>Bad Gateway</body></html>'), 'Unknown error'],
    ['empty body', () => textResponse(500, null), 'Unknown error'],
    ['empty JSON object', () => jsonResponse(404, {}), 'API Error: 404'],
    ['empty detail text', () => jsonResponse(422, { detail: '' }), 'API Error: 422'],
    ['JSON that is no object', () => jsonResponse(409, 'conflict'), 'API Error: 409'],
  ])('%s', async (_case, answer, message) => {
    fakeFetch(answer);
    for (const call of [
      (c: ApiClient) => c.get('/api/x'),
      (c: ApiClient) => c.post('/api/x', {}),
      (c: ApiClient) => c.delete('/api/x'),
    ]) {
      await expect(call(client())).rejects.toThrow(new Error(message));
    }
  });

  it('delete succeeds on a 204 without a body and yields nothing', async () => {
    fakeFetch(() => new Response(null, { status: 204 }));
    await expect(client().delete('/api/x')).resolves.toBeUndefined();
  });

  it('delete never reads a success body', async () => {
    const answer = textResponse(200, 'not json');
    fakeFetch(() => answer);
    await expect(client().delete('/api/x')).resolves.toBeUndefined();
    expect(answer.bodyUsed).toBe(false);
  });

  it.each([
    ['empty body', null],
    ['text body', 'OK'],
  ])('get on a 200 with an %s fails with the JSON reader error', async (_case, text) => {
    fakeFetch(() => textResponse(200, text));
    await expect(client().get('/api/x')).rejects.toBeInstanceOf(SyntaxError);
  });

  it('passes a network failure through unchanged', async () => {
    const failure = new TypeError('Failed to fetch');
    fakeFetch(() => Promise.reject(failure));
    await expect(client().get('/api/x')).rejects.toBe(failure);
  });
});
