import { Editor } from '@tiptap/core';
import { ListKeymap } from '@tiptap/extension-list';
import { noteExtensions } from './extensions';
import { NoteListKeymap } from './listKeymap';
import './testEditor';

const made: Editor[] = [];
afterEach(() => made.splice(0).forEach((editor) => editor.destroy()));

// The note's engine, or the same with the engine's stock list keys in place of ours.
function engine(html: string, stock: boolean): Editor {
  const element = document.createElement('div');
  document.body.append(element);
  const extensions = noteExtensions({ placeholder: 'x', onWikilink: () => {} }).map((extension) =>
    stock && extension === NoteListKeymap ? ListKeymap : extension,
  );
  const editor = new Editor({ element, extensions, content: html });
  made.push(editor);
  return editor;
}

// The position just after the first occurrence of `text`.
function at(editor: Editor, text: string): number {
  let found = -1;
  editor.state.doc.descendants((node, pos) => {
    if (found >= 0 || !node.isText || !node.text) return found < 0;
    const index = node.text.indexOf(text);
    if (index >= 0) found = pos + index + text.length;
    return false;
  });
  if (found < 0) throw new Error(`no "${text}"`);
  return found;
}

const list = '<ul><li><p>bir</p></li><li><p>iki</p><ul><li><p>iç</p></li></ul></li></ul>';
const tasks = '<ul data-type="taskList"><li data-type="taskItem" data-checked="false"><p>görev</p></li></ul>';

// Each case: the body and where the caret stands when Backspace is pressed.
const cases: [string, string, (editor: Editor) => number][] = [
  ['at the start of a second item', list, (e) => at(e, 'iki') - 3],
  ['at the start of a nested item', list, (e) => at(e, 'iç') - 2],
  ['inside an item', list, (e) => at(e, 'bi')],
  ['at the start of a paragraph after a list', `${list}<p>sonra</p>`, (e) => at(e, 'sonra') - 5],
  ['at the start of a paragraph after a checklist', `${tasks}<p>sonra</p>`, (e) => at(e, 'sonra') - 5],
  ['at the start of a checklist item', `<p>önce</p>${tasks}`, (e) => at(e, 'görev') - 5],
  ['in a plain paragraph', '<p>düz</p><p>metin</p>', (e) => at(e, 'met')],
  ['at the start of a paragraph after a plain one', '<p>düz</p><p>metin</p>', (e) => at(e, 'metin') - 5],
  ['at the start of a quote in a list item', '<ul><li><blockquote><p>alıntı</p></blockquote></li></ul>', (e) => at(e, 'alıntı') - 6],
];

describe('Backspace in and beside lists does what the engine does', () => {
  it.each(cases)('%s', (_, html, caret) => {
    const [ours, stock] = [engine(html, false), engine(html, true)];
    for (const editor of [ours, stock]) {
      editor.commands.setTextSelection(caret(editor));
      editor.commands.keyboardShortcut('Backspace');
    }
    expect(ours.getHTML()).toBe(stock.getHTML());
    expect(ours.state.selection.from).toBe(stock.state.selection.from);
  });
});
