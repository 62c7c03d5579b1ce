// The one transport to the Wexly service: adds the key and bearer token, and turns every refusal into one error.
import { getClientConfig, type ClientConfig } from './config';
import { ifMatchHeader, StaleWriteError } from './staleWrite';

type Method = 'GET' | 'POST' | 'PUT' | 'PATCH' | 'DELETE';

export interface WriteOptions {
  /** The revision the write was started from: the service refuses it (412) when the record has moved on. */
  ifMatch?: number;
}

/** The error of a refused request: the service's `detail` as its message, else a fixed text. */
export async function refusal(response: Response): Promise<Error> {
  let record: unknown;
  try {
    record = await response.json();
  } catch {
    record = { detail: 'Unknown error' };
  }
  const fields =
    record !== null && typeof record === 'object' ? (record as { detail?: unknown; current?: unknown }) : {};
  const message = fields.detail ? String(fields.detail) : `API Error: ${response.status}`;
  return response.status === 412 ? new StaleWriteError(message, fields.current) : new Error(message);
}

export class ApiClient {
  private readonly baseUrl: string;
  private readonly apiKey: string;
  private token: string | null = null;

  constructor(config: Pick<ClientConfig, 'serviceUrl' | 'apiKey'> = getClientConfig()) {
    this.baseUrl = config.serviceUrl.replace(/\/+$/, '');
    this.apiKey = config.apiKey;
  }

  setToken(token: string | null): void {
    this.token = token;
  }

  getToken(): string | null {
    return this.token;
  }

  /** Built afresh per call so that a request always carries the token of the moment it is sent. */
  getAuthHeaders(): Record<string, string> {
    const headers: Record<string, string> = { 'X-API-Key': this.apiKey };
    if (this.token) headers.Authorization = `Bearer ${this.token}`;
    return headers;
  }

  getHeaders(): Record<string, string> {
    return { 'Content-Type': 'application/json', ...this.getAuthHeaders() };
  }

  getBaseUrl(): string {
    return this.baseUrl;
  }

  getApiKey(): string {
    return this.apiKey;
  }

  get<T>(path: string): Promise<T> {
    return this.requestJson<T>('GET', path);
  }

  /** A read where the record being gone is an answer of its own: null on a 404, not a refusal. */
  async find<T>(path: string): Promise<T | null> {
    const response = await this.send('GET', path, undefined, {}, 404);
    return response.status === 404 ? null : ((await response.json()) as T);
  }

  /** With `ifMatch`, an action on a record that has moved on since throws `StaleWriteError`. */
  post<T>(path: string, body: unknown, options: WriteOptions = {}): Promise<T> {
    return this.requestJson<T>('POST', path, body, options);
  }

  /** With `ifMatch`, a write that started from an older revision throws `StaleWriteError`. */
  put<T>(path: string, body: unknown, options: WriteOptions = {}): Promise<T> {
    return this.requestJson<T>('PUT', path, body, options);
  }

  patch<T>(path: string, body: unknown): Promise<T> {
    return this.requestJson<T>('PATCH', path, body);
  }

  /** A deletion's answer body is never read: the service may send any body or none. */
  async delete(path: string, options: WriteOptions = {}): Promise<void> {
    await this.send('DELETE', path, undefined, options);
  }

  private async requestJson<T>(method: Method, path: string, body?: unknown, options?: WriteOptions): Promise<T> {
    const response = await this.send(method, path, body, options);
    return (await response.json()) as T;
  }

  private async send(
    method: Method,
    path: string,
    body?: unknown,
    options: WriteOptions = {},
    /** A refusal's status the caller reads itself. */
    answered?: number,
  ): Promise<Response> {
    const headers = this.getHeaders();
    if (options.ifMatch !== undefined) headers['If-Match'] = ifMatchHeader(options.ifMatch);
    const init: RequestInit = { method, headers };
    if (body !== undefined) init.body = JSON.stringify(body);
    const response = await fetch(this.baseUrl + path, init);
    if (!response.ok && response.status !== answered) throw await refusal(response);
    return response;
  }
}

export const apiClient = new ApiClient();
