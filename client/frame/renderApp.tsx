// Draws the client into the shell's root element, taking over the sign-in screen the document
// carries when that is what the first screen is.
import { createRoot, hydrateRoot } from 'react-dom/client';
import { BrowserRouter } from 'react-router';
import { AppTree } from './AppTree';
import { takesOverDrawnSignIn } from './signInDrawing';

export function renderApp(initialToken: string | null): void {
  const root = document.getElementById('root')!;
  const tree = <AppTree initialToken={initialToken} router={(routes) => <BrowserRouter>{routes}</BrowserRouter>} />;
  const takeOver = takesOverDrawnSignIn(root);
  // The carried screen is inert until now: a key typed into it before the client holds it would be lost.
  delete root.dataset.drawnAt;
  root.inert = false;
  if (takeOver) {
    hydrateRoot(root, tree);
  } else {
    root.replaceChildren();
    createRoot(root).render(tree);
  }
}
