// Where the browser tests find the built client, the service binary and their screenshot folder;
// the first two can be pointed elsewhere, to compare builds.
import path from 'node:path';
import { fileURLToPath } from 'node:url';

export const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
export const distDir = process.env.WEXLY_DIST_DIR || path.join(repoRoot, 'dist');
export const artifactsDir = path.join(repoRoot, 'e2e', 'artifacts');
export const serviceBin = process.env.WEXLY_SERVICE_BIN || path.join(repoRoot, 'build', 'bin', 'wexly-service');
export const chromiumBin = '/usr/bin/chromium';
