// Where the client finds its settings: the page's runtime object first, then the values fixed at build time.

export interface ClientConfig {
  serviceUrl: string;
  apiKey: string;
  demoEmail: string;
  demoPassword: string;
}

declare global {
  interface Window {
    /** Set by /wexly-config.js, which the service or the desktop host generates. */
    __WEXLY_CONFIG__?: Partial<ClientConfig>;
  }
}

function buildTimeConfig(): ClientConfig {
  const env = import.meta.env;
  return {
    serviceUrl: env.VITE_WEXLY_SERVICE_URL ?? '',
    apiKey: env.VITE_WEXLY_API_KEY ?? '',
    demoEmail: env.VITE_WEXLY_DEMO_EMAIL ?? '',
    demoPassword: env.VITE_WEXLY_DEMO_PASSWORD ?? '',
  };
}

function pick(runtime: unknown, fallback: string): string {
  return typeof runtime === 'string' && runtime !== '' ? runtime : fallback;
}

/**
 * Read on every call so that a test (or a late config script) can change it; the service
 * client reads it once when it is created. The API key must never be logged or shown.
 */
export function getClientConfig(): ClientConfig {
  const fallback = buildTimeConfig();
  const runtime = typeof window === 'undefined' ? undefined : window.__WEXLY_CONFIG__;
  const config: ClientConfig = {
    serviceUrl: pick(runtime?.serviceUrl, fallback.serviceUrl),
    apiKey: pick(runtime?.apiKey, fallback.apiKey),
    demoEmail: pick(runtime?.demoEmail, fallback.demoEmail),
    demoPassword: pick(runtime?.demoPassword, fallback.demoPassword),
  };
  config.serviceUrl = config.serviceUrl.replace(/\/+$/, '');
  return config;
}
