// Puts the icon font where the stylesheet finds it: in a build only the glyphs the client names
// (tools/subset-icons.py), in the development server the whole font, so new icons show at once.
import { execFileSync } from 'node:child_process';
import { copyFileSync, mkdirSync } from 'node:fs';
import path from 'node:path';
import type { Plugin } from 'vite';

const clientDir = path.resolve(import.meta.dirname, '..');
const fullFont = path.join(clientDir, 'node_modules/material-symbols/material-symbols-outlined.woff2');
export const iconFontFile = path.join(clientDir, '.generated/material-symbols-outlined.woff2');

export function iconFont(): Plugin {
  let command: 'build' | 'serve' = 'build';
  return {
    name: 'wexly-icon-font',
    configResolved(config) {
      command = config.command;
    },
    buildStart() {
      if (command === 'serve') {
        mkdirSync(path.dirname(iconFontFile), { recursive: true });
        copyFileSync(fullFont, iconFontFile);
        return;
      }
      execFileSync(path.join(clientDir, 'tools/subset-icons.py'), [fullFont, iconFontFile, clientDir], {
        stdio: 'inherit',
      });
    },
  };
}
