// The boot module is started by first-screen.js rather than by the document, which only fetches it
// beforehand: on the sign-in paths it waits until the screen the document carries has been painted,
// so that evaluating the client's code does not hold that first paint back. The document names the
// module on first-screen.js's tag.
import type { Plugin } from 'vite';

const BOOT_TAG = /<script type="module" crossorigin src="(\/assets\/[^"]+\.js)"><\/script>/;
const FIRST_SCREEN_TAG = '<script src="/first-screen.js" ';

export function bootFromFirstScreen(): Plugin {
  return {
    name: 'wexly-boot-from-first-screen',
    apply: 'build',
    transformIndexHtml: {
      order: 'post',
      handler(html) {
        const boot = BOOT_TAG.exec(html);
        if (!boot || !html.includes(FIRST_SCREEN_TAG)) {
          throw new Error('the document lacks its boot module or first-screen.js');
        }
        return html
          .replace(BOOT_TAG, `<link rel="modulepreload" crossorigin href="${boot[1]}">`)
          .replace(FIRST_SCREEN_TAG, `${FIRST_SCREEN_TAG}data-boot="${boot[1]}" `);
      },
    },
  };
}
