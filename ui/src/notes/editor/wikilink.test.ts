import type { Editor } from '@tiptap/core';
import { TextSelection } from '@tiptap/pm/state';
import type { DecorationSet } from '@tiptap/pm/view';
import { engineWith } from './testEditor';
import { wikilinkDecorations, wikilinkKey } from './wikilink';

// A set as comparable rows: where each mark lies and the title it carries.
function rows(set: DecorationSet): string[] {
  return set
    .find()
    .map((d) => `${d.from}-${d.to} ${(d as unknown as { type: { attrs: Record<string, string> } }).type.attrs['data-wl']}`)
    .sort();
}

// The text position just after the first occurrence of `text` in the document.
function after(editor: Editor, text: string): number {
  let found = -1;
  editor.state.doc.descendants((node, pos) => {
    if (found >= 0 || !node.isText || !node.text) return found < 0;
    const at = node.text.indexOf(text);
    if (at >= 0) found = pos + at + text.length;
    return false;
  });
  if (found < 0) throw new Error(`no "${text}" in the document`);
  return found;
}

function typeAt(editor: Editor, pos: number, text: string) {
  editor.view.dispatch(editor.state.tr.setSelection(TextSelection.create(editor.state.doc, pos)).insertText(text));
}

function remove(editor: Editor, from: number, to: number) {
  editor.view.dispatch(editor.state.tr.delete(from, to));
}

// jsdom has no ClipboardEvent; the engine only needs an event to hand its paste handlers.
const pasteEvent = () => new Event('paste') as ClipboardEvent;

const body =
  '<p>önce [[Plan]] sonra</p><p>orta [[İkinci]]</p><ul><li><p>madde [[Liste]]</p></li></ul>' +
  '<table><tbody><tr><td><p>[[Hücre]]</p></td></tr></tbody></table><p>son</p>';

const edits: [string, (editor: Editor) => void][] = [
  ['a key inside a link', (e) => typeAt(e, after(e, '[[Pl'), 'x')],
  ['a key just after a link', (e) => typeAt(e, after(e, 'Plan]]'), 'x')],
  ['a key in a block with no link', (e) => typeAt(e, after(e, 'son'), 'x')],
  ['a closing bracket deleted', (e) => remove(e, after(e, 'Plan]'), after(e, 'Plan]]'))],
  ['an opening bracket deleted', (e) => remove(e, after(e, 'orta ['), after(e, 'orta [['))],
  ['the brackets typed to make a link', (e) => {
    typeAt(e, after(e, 'son'), ' [[Yeni');
    typeAt(e, after(e, '[[Yeni'), ']]');
  }],
  ['a link in a list item broken', (e) => remove(e, after(e, '[[Lis'), after(e, '[[List'))],
  ['a link in a table cell renamed', (e) => typeAt(e, after(e, '[[Hüc'), 'ç')],
  ['a deletion across two blocks joining their links', (e) => remove(e, after(e, 'sonra'), after(e, 'orta '))],
  ['a deletion from inside one link into another', (e) => remove(e, after(e, '[[Pl'), after(e, '[[İkin'))],
  ['a block holding a link pasted', (e) => {
    e.commands.setTextSelection(after(e, 'son'));
    e.view.pasteHTML('<p>yapıştır [[Kopya]] bitti</p><p>ve [[Öteki]]</p>', pasteEvent());
  }],
  ['a paste that closes a link', (e) => {
    typeAt(e, after(e, 'son'), ' [[Yarım');
    e.commands.setTextSelection(after(e, '[[Yarım'));
    e.view.pasteText(']] tamam', pasteEvent());
  }],
  ['half a link made bold', (e) => {
    e.commands.setTextSelection({ from: after(e, '[[Pl'), to: after(e, '[[Plan') });
    e.commands.toggleBold();
  }],
  ['a link block split by Enter', (e) => {
    e.commands.setTextSelection(after(e, '[[Pl'));
    e.commands.enter();
  }],
  ['a block turned into a heading', (e) => {
    e.commands.setTextSelection(after(e, 'orta'));
    e.commands.toggleHeading({ level: 1 });
  }],
  ['the whole body replaced', (e) => e.commands.setContent('<p>[[Tamamen]] yeni</p>')],
  ['typing, a deletion and both undone', (e) => {
    typeAt(e, after(e, '[[Pl'), 'x');
    remove(e, after(e, 'an]'), after(e, 'an]]'));
    e.commands.undo();
    e.commands.undo();
  }],
  ['a deleted link brought back by undo', (e) => {
    remove(e, after(e, 'önce '), after(e, 'Plan]]'));
    e.commands.undo();
  }],
];

describe('the link marks after an edit are those a fresh read of the document finds', () => {
  it.each(edits)('%s', (_, edit) => {
    const editor = engineWith(body);
    edit(editor);
    expect(rows(wikilinkKey.getState(editor.state)!)).toEqual(rows(wikilinkDecorations(editor.state.doc)));
  });
});
