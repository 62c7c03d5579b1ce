// The one transport to the Wexly service: adds the key and bearer token, and turns every refusal into one error.
import { getClientConfig, type ClientConfig } from './config';

type Method = 'GET' | 'POST' | 'PUT' | 'PATCH' | 'DELETE';

/** The message of a refused request: the service's `detail`, else a fixed text. */
async function refusalMessage(response: Response): Promise<string> {
  let record: unknown;
  try {
    record = await response.json();
  } catch {
    record = { detail: 'Unknown error' };
  }
  const detail = record !== null && typeof record === 'object' ? (record as { detail?: unknown }).detail : undefined;
  return detail ? String(detail) : `API Error: ${response.status}`;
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

  post<T>(path: string, body: unknown): Promise<T> {
    return this.requestJson<T>('POST', path, body);
  }

  put<T>(path: string, body: unknown): Promise<T> {
    return this.requestJson<T>('PUT', path, body);
  }

  patch<T>(path: string, body: unknown): Promise<T> {
    return this.requestJson<T>('PATCH', path, body);
  }

  /** A deletion's answer body is never read: the service may send any body or none. */
  async delete(path: string): Promise<void> {
    await this.send('DELETE', path);
  }

  private async requestJson<T>(method: Method, path: string, body?: unknown): Promise<T> {
    const response = await this.send(method, path, body);
    return (await response.json()) as T;
  }

  private async send(method: Method, path: string, body?: unknown): Promise<Response> {
    const init: RequestInit = { method, headers: this.getHeaders() };
    if (body !== undefined) init.body = JSON.stringify(body);
    const response = await fetch(this.baseUrl + path, init);
    if (!response.ok) throw new Error(await refusalMessage(response));
    return response;
  }
}

export const apiClient = new ApiClient();
