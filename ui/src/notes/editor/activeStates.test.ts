import type { Editor } from '@tiptap/core';
import { CellSelection } from '@tiptap/pm/tables';
import { NodeSelection, type Selection, TextSelection } from '@tiptap/pm/state';
import { activeStates } from './activeStates';
import { engineWith } from './testEditor';

// The engine's own answers to the questions the toolbar and the floating menu ask.
function engineAnswers(editor: Editor) {
  return {
    bold: editor.isActive('bold'),
    italic: editor.isActive('italic'),
    underline: editor.isActive('underline'),
    strike: editor.isActive('strike'),
    h1: editor.isActive('heading', { level: 1 }),
    h2: editor.isActive('heading', { level: 2 }),
    taskList: editor.isActive('taskList'),
    bulletList: editor.isActive('bulletList'),
    orderedList: editor.isActive('orderedList'),
    blockquote: editor.isActive('blockquote'),
    codeBlock: editor.isActive('codeBlock'),
    table: editor.isActive('table'),
    fontSize: (editor.getAttributes('textStyle').fontSize as string | undefined) ?? null,
  };
}

const body =
  '<p>düz <strong>kalın <em>ikisi</em></strong> <span style="font-size: 18px">iri</span> <code>kod</code></p>' +
  '<h1>başlık bir</h1><h2>başlık iki</h2>' +
  '<ul><li><p>madde bir</p></li><li><p>madde iki <u>çizgili</u></p><ol><li><p>iç sıra</p></li></ol></li></ul>' +
  '<ul data-type="taskList"><li data-type="taskItem" data-checked="false"><p>görev</p></li></ul>' +
  '<blockquote><p>alıntı <s>çizik</s></p></blockquote><pre><code>kod bloğu</code></pre>' +
  '<div data-callout="info"><p>kutu <strong>içi</strong></p></div>' +
  '<table><tbody><tr><td><p>hücre <strong>bir</strong></p></td><td><p>hücre iki</p></td></tr>' +
  '<tr><td><p><strong>alt</strong></p></td><td><p>son hücre</p></td></tr></tbody></table><p>kapanış</p>';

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

const caret = (text: string) => (e: Editor) => TextSelection.create(e.state.doc, at(e, text));
const range = (from: string, to: string) => (e: Editor) => TextSelection.create(e.state.doc, at(e, from), at(e, to));
const cellPos = (e: Editor, text: string) => e.state.doc.resolve(at(e, text)).before(-1);

const selections: [string, (editor: Editor) => Selection][] = [
  ['a caret in plain text', caret('dü')],
  ['a caret in bold and italic text', caret('iki')],
  ['a caret in a font size', caret('ir')],
  ['a caret in inline code', caret('ko')],
  ['a caret in a first heading', caret('başlık b')],
  ['a caret in a second heading', caret('başlık i')],
  ['a caret in a list item', caret('madde b')],
  ['a caret in an ordered list inside a bullet list', caret('iç')],
  ['a caret in a checklist', caret('gör')],
  ['a caret in a quote', caret('alın')],
  ['a caret in a code block', caret('kod b')],
  ['a caret in a callout', caret('kut')],
  ['a caret in bold inside a callout', caret('iç')],
  ['a caret in a table cell', caret('hücre')],
  ['a range wholly bold', range('kalın ', 'ikis')],
  ['a range half bold', range('dü', 'kal')],
  ['a range over bold and inline code', range('ikisi', 'kod')],
  ['a range across two headings', range('başlık b', 'başlık i')],
  ['a range inside one heading', range('başlık', 'başlık bi')],
  ['a range across the items of one list', range('madde b', 'madde i')],
  ['a range from a list into a checklist', range('iç s', 'gör')],
  ['a range in a code block', range('kod', 'kod bl')],
  ['a range from a quote into a code block', range('alın', 'kod bl')],
  ['a range across table cells as text', range('hücre', 'son')],
  ['a range across the whole body', (e) => TextSelection.create(e.state.doc, 1, e.state.doc.content.size - 1)],
  ['two table cells selected', (e) => CellSelection.create(e.state.doc, cellPos(e, 'hücre'), cellPos(e, 'alt'))],
  ['a selected table', (e) => NodeSelection.create(e.state.doc, e.state.doc.resolve(at(e, 'hücre')).before(-3))],
];

describe('the toolbar states read in one pass answer as the engine does', () => {
  it.each(selections)('%s', (_, select) => {
    const editor = engineWith(body);
    editor.view.dispatch(editor.state.tr.setSelection(select(editor)));
    expect(activeStates(editor.state)).toEqual(engineAnswers(editor));
  });

  it('follows the marks set for the next key at a caret', () => {
    const editor = engineWith(body);
    editor.commands.setTextSelection(at(editor, 'kapan'));
    editor.chain().toggleBold().toggleStrike().setFontSize('24px').run();
    expect(activeStates(editor.state)).toMatchObject({ bold: true, strike: true, italic: false, fontSize: '24px' });
    expect(activeStates(editor.state)).toEqual(engineAnswers(editor));
  });
});
