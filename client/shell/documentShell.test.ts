// Checks the document shell that every run boots from, as the engine will parse it.
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { describe, expect, it } from 'vitest';

const client = join(dirname(fileURLToPath(import.meta.url)), '..');
const html = readFileSync(join(client, 'index.html'), 'utf8');
const shell = new DOMParser().parseFromString(html, 'text/html');

describe('document shell', () => {
  it('switches dark mode on by class and declares English', () => {
    expect(shell.documentElement.classList.contains('dark')).toBe(true);
    expect(shell.documentElement.lang).toBe('en');
  });

  it('carries the charset, our SVG page icon, the viewport and the title', () => {
    expect(shell.querySelector('meta[charset]')?.getAttribute('charset')).toBe('UTF-8');
    const icon = shell.querySelector('link[rel="icon"]');
    expect(icon?.getAttribute('type')).toBe('image/svg+xml');
    expect(readFileSync(join(client, 'public', String(icon?.getAttribute('href'))), 'utf8')).toMatch(/^<svg /);
    expect(shell.querySelector('meta[name="viewport"]')?.getAttribute('content')).toBe(
      'width=device-width, initial-scale=1.0',
    );
    expect(shell.title).toBe('Wexly Desktop');
  });

  it('loads the runtime settings and the first-screen script before the client module, and nothing remote', () => {
    const scripts = [...shell.querySelectorAll('script')].map((s) => [s.getAttribute('src'), s.getAttribute('type')]);
    expect(scripts).toEqual([
      ['/wexly-config.js', null],
      ['/first-screen.js', null],
      ['/frame/boot.tsx', 'module'],
    ]);
    expect(html).not.toMatch(/https?:\/\//);
  });

  it('gives the body its colours, smoothing and gold selection, and one empty root', () => {
    expect([...shell.body.classList]).toEqual(
      expect.arrayContaining(['bg-dark-bg', 'text-ink', 'antialiased', 'selection:bg-gold', 'selection:text-black']),
    );
    const root = shell.getElementById('root');
    expect(root?.parentElement).toBe(shell.body);
    expect(root?.childNodes).toHaveLength(0);
  });
});
