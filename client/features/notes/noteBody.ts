// The note's body as an editor document: one state for the editor's whole life, shown by a view
// only while a body field is on screen, so switching modes keeps the text, the caret and the undo history.
import { defaultKeymap, history, historyKeymap } from '@codemirror/commands';
import { EditorState, Prec, type ChangeDesc, type Text, type TransactionSpec } from '@codemirror/state';
import { EditorView, keymap, placeholder, type ViewUpdate } from '@codemirror/view';
import { minimalChange, wrapChange, type Mark } from './editorText';
import { continueListOnEnter } from './listContinuation';
import { typeDirectly } from './typeDirectly';
import './editorStyles';
import { wordCountField } from './wordCountField';

export type BodyEvents = {
  /** The text changed: typed, formatted or put in from outside the field; `changes` tell where. */
  changed: (doc: Text, words: number, changes: ChangeDesc) => void;
  blurred: () => void;
  /**
   * A selection was made, changed or dropped from the keyboard or by typing over it; the pointer's
   * selections are read when its button is released, and formatting's own selection is no choice
   * of the user's.
   */
  selectionMoved: () => void;
  shortcut: (mark: Mark) => void;
};

export type BodySelection = { from: number; to: number; text: string };

export type SelectionPlace = {
  field: DOMRect;
  /** Where the line of the selection's moving end is drawn; null when it is not drawn. */
  line: { top: number; bottom: number } | null;
};

const PLACEHOLDER = 'Start writing... (Markdown supported)';

/** Face, size and line height come from the field's box; the editor adds no frame of its own. */
const look = EditorView.theme({
  '&': { height: '100%', minHeight: 'inherit', color: 'inherit' },
  '&.cm-focused': { outline: 'none' },
  '.cm-scroller': { minHeight: 'inherit', fontFamily: 'inherit', lineHeight: 'inherit' },
  '.cm-content': {
    minHeight: 'inherit',
    padding: '0',
    caretColor: 'currentColor',
    outline: 'none',
    // A layer of its own: a keystroke then records again only the text's drawing, not the whole screen's.
    willChange: 'transform',
  },
  '.cm-line': { padding: '0' },
  '.cm-placeholder': { color: 'color-mix(in oklab, currentColor 50%, transparent)' },
});

const SHORTCUTS: [string, Mark][] = [
  ['Mod-b', 'bold'],
  ['Mod-i', 'italic'],
  ['Mod-e', 'code'],
];

export class NoteBody {
  private state: EditorState;
  private view: EditorView | null = null;
  /** Until the owner says otherwise. */
  private events: BodyEvents = { changed() {}, blurred() {}, selectionMoved() {}, shortcut() {} };

  constructor(initial: string) {
    this.state = EditorState.create({
      doc: initial,
      extensions: [
        history(),
        // Above the default keys, which give Ctrl+I another meaning.
        Prec.high(keymap.of(SHORTCUTS.map(([key, mark]) => ({ key, run: () => (this.events.shortcut(mark), true) })))),
        keymap.of([{ key: 'Enter', run: continueListOnEnter }, ...defaultKeymap, ...historyKeymap]),
        wordCountField,
        typeDirectly,
        EditorView.lineWrapping,
        placeholder(PLACEHOLDER),
        EditorView.contentAttributes.of({ 'aria-label': 'Note content' }),
        EditorView.domEventHandlers({ blur: () => this.events.blurred() }),
        EditorView.updateListener.of((update) => this.updated(update)),
        look,
      ],
    });
  }

  /** The handlers to call from now on; they may change with every draw of the owner. */
  listen(events: BodyEvents) {
    this.events = events;
  }

  private updated(update: ViewUpdate) {
    const events = this.events;
    this.state = update.state;
    if (update.docChanged) events.changed(update.state.doc, update.state.field(wordCountField), update.changes);
    const ours = update.transactions.some((tr) => tr.isUserEvent('select.pointer') || tr.isUserEvent('input.format'));
    // Plain typing, with no selection before or after, leaves the toolbar as it is without asking.
    const selecting = !update.startState.selection.main.empty || !update.state.selection.main.empty;
    if ((update.selectionSet || update.docChanged) && selecting && !ours) events.selectionMoved();
  }

  get doc(): Text {
    return this.state.doc;
  }

  get words(): number {
    return this.state.field(wordCountField);
  }

  text(): string {
    return this.state.doc.toString();
  }

  /** Shows the body in `parent` until the returned function is called; one view at a time. */
  attach(parent: HTMLElement): () => void {
    const view = new EditorView({ state: this.state, parent });
    this.view = view;
    // A field shown again keeps its caret in sight, at the line the user was working on.
    view.dispatch({ effects: EditorView.scrollIntoView(view.state.selection.main.head, { y: 'nearest' }) });
    return () => {
      this.state = view.state;
      if (this.view === view) this.view = null;
      view.destroy();
    };
  }

  /** Where the caret is, shown or not. */
  caret(): number {
    return this.state.selection.main.head;
  }

  /** Puts the caret back in the field, when one is shown. */
  focus() {
    this.view?.focus();
  }

  /** Puts a whole new text in place as one edit of the part that differs. */
  setText(next: string) {
    this.apply({ changes: minimalChange(this.text(), next) });
  }

  /** Wraps the field's selection in a mark and selects the result; false when no field is shown. */
  wrap(mark: Mark): boolean {
    const view = this.view;
    if (!view) return false;
    const { from, to } = view.state.selection.main;
    view.dispatch({ ...wrapChange(from, to, mark), userEvent: 'input.format' });
    view.focus();
    return true;
  }

  /** The field's selection; null when no field is shown. */
  selection(): BodySelection | null {
    const view = this.view;
    if (!view) return null;
    const { from, to } = view.state.selection.main;
    return { from, to, text: from === to ? '' : view.state.sliceDoc(from, to) };
  }

  /**
   * Where the selection is drawn, handed to `place` once the editor has laid out its lines: asking
   * at once could make it lay them out twice in one frame, or fail in the middle of an update.
   */
  placeSelection(place: (where: SelectionPlace) => void) {
    this.view?.requestMeasure({
      read: (view): SelectionPlace => {
        const { head, to } = view.state.selection.main;
        const at = view.coordsAtPos(head, head === to ? -1 : 1);
        return { field: view.contentDOM.getBoundingClientRect(), line: at && { top: at.top, bottom: at.bottom } };
      },
      write: place,
    });
  }

  private apply(spec: TransactionSpec) {
    if (this.view) {
      this.view.dispatch(spec);
      return;
    }
    // With no view nothing hears the change; it is told here instead.
    const transaction = this.state.update(spec);
    this.state = transaction.state;
    this.events.changed(this.state.doc, this.words, transaction.changes);
  }
}
