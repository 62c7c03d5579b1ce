// Shared set-up for every client test: DOM matchers, a clean document between tests, and every
// screen's code fetched up front, so that screens draw at once as they do once preloaded.
import '@testing-library/jest-dom/vitest';
import { cleanup, configure } from '@testing-library/react';
import { afterEach, beforeAll } from 'vitest';
import { preloadScreens } from '../ui/lazyScreen';

// Waits end as soon as the screen is ready; the margin is for a busy two-core machine.
configure({ asyncUtilTimeout: 4000 });
beforeAll(() => preloadScreens());
afterEach(() => cleanup());

// jsdom lays nothing out, and its ranges lack the measuring methods the note editor's field calls.
// Empty boxes are what an undrawn page would give.
if (!Range.prototype.getClientRects) {
  Range.prototype.getClientRects = () => [] as unknown as DOMRectList;
  Range.prototype.getBoundingClientRect = () => new DOMRect();
}
