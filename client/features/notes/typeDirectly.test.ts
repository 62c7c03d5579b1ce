import { history, undo } from '@codemirror/commands';
import type { Extension } from '@codemirror/state';
import { EditorView } from '@codemirror/view';
import { afterEach, describe, expect, it } from 'vitest';
import { typeDirectly } from './typeDirectly';

let view: EditorView | null = null;
afterEach(() => {
  view?.destroy();
  view = null;
});

/** A field holding `text` with its selection from "[" to "]" (or a caret at "|"). */
function field(text: string, more: Extension[] = []) {
  const from = text.search(/[[|]/);
  const to = text.includes(']') ? text.indexOf(']') - 1 : from;
  view = new EditorView({
    doc: text.replace(/[[\]|]/g, ''),
    selection: { anchor: from, head: to },
    extensions: [typeDirectly, ...more],
    parent: document.body,
  });
  view.focus();
  return view;
}

/** Puts the page's own selection on document positions, as a click or the keys would. */
function pageSelection(v: EditorView, anchor: number, head = anchor) {
  const a = v.domAtPos(anchor);
  const h = v.domAtPos(head);
  document.getSelection()!.setBaseAndExtent(a.node, a.offset, h.node, h.offset);
}

function typeInto(v: EditorView, init: InputEventInit) {
  const event = new InputEvent('beforeinput', { bubbles: true, cancelable: true, ...init });
  v.contentDOM.dispatchEvent(event);
  return { taken: event.defaultPrevented, text: v.state.doc.toString(), caret: v.state.selection.main.head };
}

describe('typing straight into the document', () => {
  it.each([
    ['at a caret', 'ab|cd', 'x', 'abxcd', 3],
    ['over a selection', 'a[bc]d', 'x', 'axd', 2],
    ['a space at the end', 'end|', ' ', 'end ', 4],
  ])('puts in a key %s', (_case, text, data, after, caret) => {
    const v = field(text);
    const { from, to } = v.state.selection.main;
    pageSelection(v, from, to);
    expect(typeInto(v, { inputType: 'insertText', data })).toEqual({ taken: true, text: after, caret });
  });

  it('counts the keys as typing, so that one undo takes back a word typed at once', () => {
    const v = field('|', [history()]);
    for (const data of ['o', 'n', 'e']) {
      pageSelection(v, v.state.selection.main.head);
      typeInto(v, { inputType: 'insertText', data });
    }
    expect(v.state.doc.toString()).toBe('one');
    undo(v);
    expect(v.state.doc.toString()).toBe('');
  });

  it.each([
    ['a composition', { inputType: 'insertCompositionText', data: 'x' }],
    ['text still being composed', { inputType: 'insertText', data: 'x', isComposing: true }],
    ['a spelling correction', { inputType: 'insertReplacementText', data: 'x' }],
    ['a paste', { inputType: 'insertFromPaste' }],
  ])('leaves %s to the browser', (_case, init) => {
    const v = field('ab|');
    pageSelection(v, 2);
    expect(typeInto(v, init)).toEqual({ taken: false, text: 'ab', caret: 2 });
  });

  it('leaves the key to the browser while the page puts the caret elsewhere than the editor has it', () => {
    const v = field('ab|cd');
    pageSelection(v, 1);
    expect(typeInto(v, { inputType: 'insertText', data: 'x' })).toEqual({ taken: false, text: 'abcd', caret: 2 });
  });
});
