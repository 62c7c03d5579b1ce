// Typed characters go into the document directly. Left to the browser, each key is first put into
// the page by its own editing of the field, in a long note the largest part of handling the key, and
// is then read back out of the page by the editor. Only the plain case is taken over: one caret or
// selection, no composition under way, and the page's selection where the editor has its own.
// Anything else is left to the browser as before.
import { EditorView } from '@codemirror/view';

/** The document position of a point in the field, or null when the editor cannot place it. */
function positionOf(view: EditorView, node: Node, offset: number): number | null {
  try {
    return view.posAtDOM(node, offset);
  } catch {
    return null;
  }
}

/** Whether the page's selection is where the editor believes its selection to be. */
function selectionAgrees(view: EditorView): boolean {
  const { main } = view.state.selection;
  const dom = view.contentDOM.ownerDocument.getSelection();
  if (!dom?.anchorNode || !dom.focusNode) return false;
  return (
    positionOf(view, dom.anchorNode, dom.anchorOffset) === main.anchor &&
    positionOf(view, dom.focusNode, dom.focusOffset) === main.head
  );
}

export const typeDirectly = EditorView.domEventHandlers({
  beforeinput(event, view) {
    if (event.inputType !== 'insertText' || !event.data || event.isComposing || view.composing) return false;
    if (view.state.selection.ranges.length !== 1 || !selectionAgrees(view)) return false;
    const { from, to } = view.state.selection.main;
    const text = event.data;
    const insert = () =>
      view.state.update(view.state.replaceSelection(text), { userEvent: 'input.type', scrollIntoView: true });
    // Extensions that act on typed text (closing brackets and the like) get their say first, as they
    // would for text the browser put in.
    if (!view.state.facet(EditorView.inputHandler).some((handle) => handle(view, from, to, text, insert))) {
      view.dispatch(insert());
    }
    // Handled: the editor stops the browser from putting the text in as well.
    return true;
  },
});
