// Draws its children at the end of the document, so that a window-wide layer stands above the
// navigation bar even when a screen's entrance animation gives the screen a stacking context.
import type { ReactNode } from 'react';
import { createPortal } from 'react-dom';

export function Layer({ children }: { children: ReactNode }) {
  return createPortal(children, document.body);
}
