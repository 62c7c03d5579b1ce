// Drives Debian's Chromium, headless, through playwright-core: fresh pages, request logs, screenshots.
import { mkdir } from 'node:fs/promises';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { artifactsDir, chromiumBin } from './paths.js';

// Features off in every window. Each new context opens a browser window, whose omnibox pages
// (browser UI written as web pages) would otherwise load in a renderer of their own and take a
// second of CPU beside the page under test. A second --disable-features replaces the one the
// automation passes, so its list is repeated here.
const DISABLED_FEATURES = [
  'PreloadTopChromeWebUI',
  'WebUIOmniboxPopup',
  'WebUIOmniboxAimPopup',
  'AimEnabled',
  'AvoidCorsURLLoaderRestartOnRedirect',
  'AvoidUnnecessaryBeforeUnloadCheckSync',
  'DestroyProfileOnBrowserClose',
  'HttpsFirstBalancedModeAutoEnable',
  'HttpsUpgrades',
  'LensOverlay',
  'MediaRouter',
  'NetworkTimeServiceQuerying',
  'OptimizationHints',
  'PaintHolding',
  'PreconnectToSearch',
  'SuppressFullscreenFromUnfocusedView',
  'ThirdPartyStoragePartitioning',
];

const CHROMIUM_FLAGS = [
  `--disable-features=${DISABLED_FEATURES.join(',')}`,
  '--no-sandbox',
  '--disable-gpu',
  '--disable-quic',
  '--no-first-run',
  '--disable-background-networking',
  '--disable-component-update',
  '--disable-sync',
];

/** Playwright gives every launch its own fresh temporary --user-data-dir. */
export function launchBrowser() {
  return chromium.launch({ executablePath: chromiumBin, headless: true, args: CHROMIUM_FLAGS });
}

/**
 * A page in a context of its own (no storage shared with other tests), whose every request is
 * logged in `page.requests` (those under way also in `page.pending`), and whose alerts are collected in `page.dialogs` and accepted.
 * `hasTouch` gives it a touch screen.
 */
export async function freshPage(browser, { width = 1280, height = 800, hasTouch = false } = {}) {
  const context = await browser.newContext({ viewport: { width, height }, hasTouch });
  const page = await context.newPage();
  page.requests = [];
  page.pending = new Set();
  page.dialogs = [];
  context.on('request', (request) => {
    page.requests.push(request.url());
    page.pending.add(request);
  });
  context.on('requestfinished', (request) => page.pending.delete(request));
  context.on('requestfailed', (request) => page.pending.delete(request));
  page.on('dialog', (dialog) => {
    page.dialogs.push(dialog.message());
    void dialog.accept();
  });
  page.on('pageerror', (error) => console.error(`page error: ${error.message}`));
  return page;
}

export async function screenshot(page, name) {
  await mkdir(artifactsDir, { recursive: true });
  const file = path.join(artifactsDir, `${name}.png`);
  await page.screenshot({ path: file });
  return file;
}

/** The bearer token the client keeps in this tab's session storage in browser mode. */
export function storedToken(page) {
  return page.evaluate(() => sessionStorage.getItem('wexly_token'));
}
