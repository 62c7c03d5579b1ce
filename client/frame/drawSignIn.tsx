// Run at build, outside any browser: the sign-in screen's markup, for the document to carry.
import { renderToString } from 'react-dom/server';
import { StaticRouter } from 'react-router';
import { AppTree } from './AppTree';
import { SIGN_IN_PATH } from './signInDrawing';

export function drawSignIn(): string {
  return renderToString(
    <AppTree initialToken={null} router={(routes) => <StaticRouter location={SIGN_IN_PATH}>{routes}</StaticRouter>} />,
  );
}
