// Starts the real Wexly service in browser mode with a throw-away config and database.
import { spawn } from 'node:child_process';
import { randomBytes } from 'node:crypto';
import { existsSync } from 'node:fs';
import { mkdtemp, rm, writeFile } from 'node:fs/promises';
import os from 'node:os';
import path from 'node:path';
import { distDir as builtClient, serviceBin } from './paths.js';

const ALNUM = 'ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789';

function randomText(length, alphabet) {
  return Array.from(randomBytes(length), (byte) => alphabet[byte % alphabet.length]).join('');
}

/** Resolves with the port from the service's "listening on http://HOST:PORT" line. */
function waitForListening(child, output) {
  return new Promise((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`the service did not start:\n${output.join('')}`)), 15000);
    const onData = (chunk) => {
      output.push(chunk.toString());
      const match = /listening on http:\/\/[^:\s]+:(\d+)/.exec(output.join(''));
      if (match) {
        clearTimeout(timer);
        resolve(Number(match[1]));
      }
    };
    child.stdout.on('data', onData);
    child.stderr.on('data', onData);
    child.once('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`the service exited with status ${code}:\n${output.join('')}`));
    });
  });
}

/**
 * The service listens on a port the system picks (port 0), so parallel runs never collide; its
 * page origin is therefore only known once it has started, and the allowed origin follows it.
 * `distDir` serves another build of the client than the usual one.
 */
export async function startService({ distDir = builtClient } = {}) {
  if (!existsSync(serviceBin))
    throw new Error(`no service binary at ${serviceBin} (build it, or set WEXLY_SERVICE_BIN)`);
  if (!existsSync(path.join(distDir, 'index.html')))
    throw new Error(`no built client in ${distDir} (run npm run build in client/)`);

  const dir = await mkdtemp(path.join(os.tmpdir(), 'wexly-e2e-'));
  const settings = {
    apiKey: randomText(59, `${ALNUM}_`),
    demoEmail: 'demo@example.com',
    demoPassword: randomText(10, ALNUM),
  };
  const configFile = path.join(dir, 'config.json');
  await writeFile(
    configFile,
    JSON.stringify({
      listen: '127.0.0.1:0',
      db_path: path.join(dir, 'wexly.db'),
      secret_key_file: path.join(dir, 'secret.key'),
      api_key: settings.apiKey,
      demo_email: settings.demoEmail,
      demo_password: settings.demoPassword,
      static_dir: distDir,
      allowed_origins: [],
      token_ttl_days: 30,
      workers: 8,
    }),
    { mode: 0o600 },
  );

  const child = spawn(serviceBin, ['--config', configFile], { stdio: ['ignore', 'pipe', 'pipe'] });
  const output = [];
  let port;
  try {
    port = await waitForListening(child, output);
  } catch (error) {
    child.kill('SIGKILL');
    await rm(dir, { recursive: true, force: true });
    throw error;
  }
  const origin = `http://127.0.0.1:${port}`;

  /** Calls the service directly, as the client does, to check what it has stored. */
  async function api(apiPath, { token, method = 'GET', body } = {}) {
    const headers = { 'X-API-Key': settings.apiKey, 'Content-Type': 'application/json' };
    if (token) headers.Authorization = `Bearer ${token}`;
    const response = await fetch(origin + apiPath, {
      method,
      headers,
      body: body === undefined ? undefined : JSON.stringify(body),
    });
    const text = await response.text();
    if (!response.ok) throw new Error(`${method} ${apiPath} answered ${response.status}: ${text}`);
    return text ? JSON.parse(text) : null;
  }

  async function stop() {
    if (child.exitCode === null) {
      const exited = new Promise((resolve) => child.once('exit', resolve));
      child.kill('SIGTERM');
      const timer = setTimeout(() => child.kill('SIGKILL'), 5000);
      await exited;
      clearTimeout(timer);
    }
    await rm(dir, { recursive: true, force: true });
  }

  return { origin, ...settings, api, stop, log: () => output.join('') };
}
