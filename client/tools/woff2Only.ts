// Every engine the client runs in reads WOFF2, so the older WOFF copies that font packages list as
// a fallback are dropped from the build: from the stylesheets' source lists and from dist/.
import type { Plugin } from 'vite';

const WOFF_SOURCE = /,\s*url\(([^)]*?\.woff)\)\s*format\((["'])woff\2\)/g;

export function woff2Only(): Plugin {
  return {
    name: 'wexly-woff2-only',
    apply: 'build',
    generateBundle(_options, bundle) {
      for (const file of Object.values(bundle)) {
        if (file.type === 'asset' && file.fileName.endsWith('.css')) {
          file.source = String(file.source).replace(WOFF_SOURCE, '');
        }
      }
      for (const name of Object.keys(bundle)) {
        if (name.endsWith('.woff')) delete bundle[name];
      }
    },
  };
}
