// The page's drawing code is a module the boot script imports at once, in a task of its own. The
// document names it, and the modules it imports, for fetching beside the boot script instead of
// only once that script has run.
import type { Plugin } from 'vite';

const DRAWING_MODULE = /\/frame\/renderApp\.tsx$/;

export function preloadDrawing(): Plugin {
  return {
    name: 'wexly-preload-drawing',
    apply: 'build',
    transformIndexHtml: {
      order: 'post',
      handler(_html, { bundle, chunk: entry }) {
        const chunks = Object.values(bundle ?? {}).filter((file) => file.type === 'chunk');
        const drawing = chunks.find((file) => DRAWING_MODULE.test(file.facadeModuleId ?? ''));
        if (!drawing) throw new Error('the drawing module is missing from the build');
        const already = new Set([entry?.fileName, ...(entry?.imports ?? [])]);
        const files = [drawing.fileName, ...drawing.imports].filter((file) => !already.has(file));
        return files.map((file) => ({
          tag: 'link',
          attrs: { rel: 'modulepreload', crossorigin: true, href: `/${file}` },
          injectTo: 'head' as const,
        }));
      },
    },
  };
}
