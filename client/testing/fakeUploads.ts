// Uploads in tests: the client sends files through XMLHttpRequest (for its upload progress), and this
// stand-in carries them over the global fetch instead, so fakeFetch's handlers answer them like any
// other request. Half the body counts as sent once the request is out, all of it once the answer is in.
import { vi } from 'vitest';

type Listener = ((event: ProgressEvent) => void) | null;

class FetchBackedRequest {
  readonly upload: { onprogress: Listener } = { onprogress: null };
  onload: (() => void) | null = null;
  onerror: (() => void) | null = null;
  status = 0;
  responseText = '';
  private method = 'GET';
  private url = '';
  private readonly headers: Record<string, string> = {};

  open(method: string, url: string) {
    this.method = method;
    this.url = url;
  }

  setRequestHeader(name: string, value: string) {
    this.headers[name] = value;
  }

  send(body: Blob | FormData | null) {
    const total = body instanceof Blob ? body.size : 100;
    const progress = (loaded: number) =>
      this.upload.onprogress?.(new ProgressEvent('progress', { loaded, total, lengthComputable: true }));
    void (async () => {
      let response: Response;
      try {
        const answer = fetch(this.url, { method: this.method, headers: this.headers, body });
        progress(total / 2);
        response = await answer;
      } catch {
        this.onerror?.();
        return;
      }
      progress(total);
      this.status = response.status;
      this.responseText = await response.text();
      this.onload?.();
    })();
  }
}

/** Until the test ends (vi.unstubAllGlobals), uploads go through the faked fetch. */
export function uploadsOverFetch() {
  vi.stubGlobal('XMLHttpRequest', FetchBackedRequest);
}
