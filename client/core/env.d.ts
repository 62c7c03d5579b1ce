// Build-time settings the client reads (see .env and config.ts).
interface ImportMetaEnv {
  readonly VITE_WEXLY_SERVICE_URL?: string;
  readonly VITE_WEXLY_API_KEY?: string;
  readonly VITE_WEXLY_DEMO_EMAIL?: string;
  readonly VITE_WEXLY_DEMO_PASSWORD?: string;
}

interface ImportMeta {
  readonly env: ImportMetaEnv;
}
