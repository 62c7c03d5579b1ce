import { afterEach, describe, expect, it, vi } from 'vitest';
import { getClientConfig } from './config';

afterEach(() => {
  delete window.__WEXLY_CONFIG__;
  vi.unstubAllEnvs();
});

describe('getClientConfig', () => {
  it('takes the page settings when the page has them', () => {
    window.__WEXLY_CONFIG__ = {
      serviceUrl: 'http://page.test:9000/',
      apiKey: 'pagekey',
      demoEmail: 'd@x.test',
      demoPassword: 'pw',
    };
    expect(getClientConfig()).toEqual({
      serviceUrl: 'http://page.test:9000',
      apiKey: 'pagekey',
      demoEmail: 'd@x.test',
      demoPassword: 'pw',
    });
  });

  it('falls back to the build-time values, field by field', () => {
    vi.stubEnv('VITE_WEXLY_SERVICE_URL', 'http://built.test');
    vi.stubEnv('VITE_WEXLY_API_KEY', 'builtkey');
    vi.stubEnv('VITE_WEXLY_DEMO_EMAIL', 'built@x.test');
    vi.stubEnv('VITE_WEXLY_DEMO_PASSWORD', '');
    window.__WEXLY_CONFIG__ = { apiKey: 'pagekey', demoEmail: '' };
    expect(getClientConfig()).toEqual({
      serviceUrl: 'http://built.test',
      apiKey: 'pagekey',
      demoEmail: 'built@x.test',
      demoPassword: '',
    });
  });

  it('uses the shipped default service address when nothing else is set', () => {
    expect(getClientConfig().serviceUrl).toBe('http://127.0.0.1:8787');
  });
});
