// The editor's own style rules reach the page through an adopted style sheet. Left to itself the
// editor writes them into a <style> element, which the page's Content-Security-Policy refuses,
// leaving the text unstyled (blanks collapsed, no wrapping rules); a constructed sheet is allowed.
import { StyleModule } from 'style-mod';

type Root = Parameters<typeof StyleModule.mount>[0];

/**
 * The document as the style library sees a shadow root: without a head, with adopted sheets. It
 * keeps its bookkeeping on this object, so the same one is handed over every time.
 */
const asShadowRoot =
  typeof document !== 'undefined' && 'adoptedStyleSheets' in document
    ? {
        ownerDocument: document,
        get adoptedStyleSheets() {
          return document.adoptedStyleSheets;
        },
        set adoptedStyleSheets(sheets: CSSStyleSheet[]) {
          document.adoptedStyleSheets = sheets;
        },
      }
    : null;

const mount = StyleModule.mount.bind(StyleModule);
StyleModule.mount = (root, modules, options) =>
  mount(root === document && asShadowRoot ? (asShadowRoot as unknown as Root) : root, modules, options);
