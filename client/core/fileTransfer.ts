// Whole files to and from the service: a download read as a stream so its bytes can be counted as
// they come, and an upload whose sent bytes are reported as they go. Both carry the credentials and
// follow the one refusal rule of the apiClient.
import { apiClient, refusal } from './apiClient';
import { attachmentName } from './fileNames';

export interface DownloadedFile {
  blob: Blob;
  /** The name the service suggested, when it could be read (another origin must expose the header). */
  name: string | null;
}

/** Reads the answer at `path` whole, telling `onReceived` the bytes received so far after every chunk. */
export async function downloadFile(path: string, onReceived: (bytes: number) => void): Promise<DownloadedFile> {
  const response = await fetch(apiClient.getBaseUrl() + path, { headers: apiClient.getAuthHeaders() });
  if (!response.ok) throw await refusal(response);
  const parts: BlobPart[] = [];
  let received = 0;
  if (response.body) {
    const reader = response.body.getReader();
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      received += value.byteLength;
      onReceived(received);
    }
  }
  const type = response.headers.get('Content-Type') ?? 'application/octet-stream';
  return { blob: new Blob(parts, { type }), name: attachmentName(response.headers.get('Content-Disposition')) };
}

export interface UploadOptions {
  /** The body's type when it is a file sent as it is; a form sets its own. */
  contentType?: string;
  /** The share of the body sent so far, from 0 to 1. */
  onSent?: (fraction: number) => void;
}

const UNREACHABLE = 'Could not reach the service';

function bodySize(body: Blob | FormData): number {
  if (body instanceof Blob) return body.size;
  let size = 0;
  body.forEach((value) => (size += typeof value === 'string' ? value.length : value.size));
  return size;
}

/**
 * POSTs `body` to `path` and resolves with the answer's JSON. The engine's fetch cannot report how
 * much of a request body has gone out, so this one request goes through XMLHttpRequest.
 */
export function uploadFile<T>(path: string, body: Blob | FormData, options: UploadOptions = {}): Promise<T> {
  const { contentType, onSent } = options;
  return new Promise<T>((resolve, reject) => {
    const request = new XMLHttpRequest();
    request.open('POST', apiClient.getBaseUrl() + path);
    for (const [name, value] of Object.entries(apiClient.getAuthHeaders())) request.setRequestHeader(name, value);
    if (contentType) request.setRequestHeader('Content-Type', contentType);
    const total = bodySize(body);
    if (onSent) {
      request.upload.onprogress = (event) => {
        const of = event.lengthComputable && event.total > 0 ? event.total : total;
        onSent(of > 0 ? Math.min(1, event.loaded / of) : 1);
      };
    }
    request.onerror = () => reject(new Error(UNREACHABLE));
    request.onload = () => {
      if (request.status >= 200 && request.status < 300) {
        try {
          resolve((request.responseText ? JSON.parse(request.responseText) : null) as T);
        } catch {
          reject(new Error('The service answered with something other than JSON'));
        }
        return;
      }
      if (request.status === 0) return reject(new Error(UNREACHABLE));
      // A 304 may carry no body, and the Response constructor refuses one that does.
      const text = request.status === 304 ? null : request.responseText;
      void refusal(new Response(text, { status: request.status })).then(reject);
    };
    request.send(body);
  });
}
