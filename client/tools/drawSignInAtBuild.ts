// Puts the sign-in screen, drawn by the client's own components, into the built document's root
// element, so that a first run paints it as soon as the document and its faces are in. It stays inert
// until the client takes it over.
import { fileURLToPath } from 'node:url';
import { createServer, type Plugin } from 'vite';

const CLIENT_DIR = fileURLToPath(new URL('..', import.meta.url));
const EMPTY_ROOT = '<div id="root"></div>';

export function drawSignInAtBuild(): Plugin {
  return {
    name: 'wexly-draw-sign-in-at-build',
    apply: 'build',
    async transformIndexHtml(html) {
      if (!html.includes(EMPTY_ROOT)) throw new Error('the document has no empty root element to draw into');
      // The components are loaded as on a server: no bundling, no styles, no browser.
      const server = await createServer({
        configFile: false,
        root: CLIENT_DIR,
        logLevel: 'error',
        appType: 'custom',
        server: { middlewareMode: true, hmr: false, ws: false },
        optimizeDeps: { noDiscovery: true, include: [] },
        oxc: { jsx: { runtime: 'automatic' } },
      });
      try {
        const { drawSignIn } = (await server.ssrLoadModule('/frame/drawSignIn.tsx')) as { drawSignIn: () => string };
        const { SIGN_IN_PATH } = (await server.ssrLoadModule('/frame/signInDrawing.ts')) as { SIGN_IN_PATH: string };
        return html.replace(EMPTY_ROOT, `<div id="root" data-drawn-at="${SIGN_IN_PATH}" inert>${drawSignIn()}</div>`);
      } finally {
        await server.close();
      }
    },
  };
}
