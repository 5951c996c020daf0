// What the toolbar, the block menu and the size menu do to the body. Every command first gives the editor the focus
// so it acts at the body's selection; a command that cannot apply there changes nothing.
import type { Editor } from '@tiptap/core';
import type { Level } from '@tiptap/extension-heading';
import { caretPastSelectedImage } from './noteImage';
import { pickedLinkText } from './noteLinks';

export const fontSizes: readonly string[] = ['12px', '14px', '16px', '18px', '24px', '32px'];

export interface BlockItem {
  label: string;
  icon: string;
  run: (editor: Editor) => void;
}

const chainOf = (editor: Editor) => editor.chain().focus();

export const toggleChecklist = (editor: Editor) => chainOf(editor).toggleTaskList().run();
export const toggleBulletList = (editor: Editor) => chainOf(editor).toggleBulletList().run();
export const toggleNumberedList = (editor: Editor) => chainOf(editor).toggleOrderedList().run();
export const toggleQuote = (editor: Editor) => chainOf(editor).toggleBlockquote().run();
export const toggleCodeBlock = (editor: Editor) => chainOf(editor).toggleCodeBlock().run();
export const toggleHeading = (editor: Editor, level: Level) => chainOf(editor).toggleHeading({ level }).run();
export const insertTable = (editor: Editor) => chainOf(editor).insertTable({ rows: 3, cols: 3, withHeaderRow: true }).run();
export const toggleCallout = (editor: Editor, type: string) => chainOf(editor).toggleCallout(type).run();

export type MarkName = 'bold' | 'italic' | 'underline' | 'strike';

export function toggleMark(editor: Editor, mark: MarkName): void {
  const chain = chainOf(editor);
  if (mark === 'bold') chain.toggleBold();
  else if (mark === 'italic') chain.toggleItalic();
  else if (mark === 'underline') chain.toggleUnderline();
  else chain.toggleStrike();
  chain.run();
}

export function setFontSize(editor: Editor, size: string | null): void {
  if (size === null) chainOf(editor).unsetFontSize().run();
  else chainOf(editor).setFontSize(size).run();
}

// The block menu's items; "Görsel" opens the file chooser, which the editor owns.
export function blockItems(chooseImage: () => void): BlockItem[] {
  return [
    { label: 'Onay listesi', icon: 'check', run: toggleChecklist },
    { label: 'Madde listesi', icon: 'list', run: toggleBulletList },
    { label: 'Numaralı liste', icon: 'list-ordered', run: toggleNumberedList },
    { label: 'Başlık', icon: 'quote', run: (editor) => toggleHeading(editor, 2) },
    { label: 'Alıntı', icon: 'quote', run: toggleQuote },
    { label: 'Kod bloğu', icon: 'code', run: toggleCodeBlock },
    { label: 'Yatay çizgi', icon: 'list', run: (editor) => chainOf(editor).setHorizontalRule().run() },
    { label: 'Tablo', icon: 'table', run: insertTable },
    { label: 'Görsel', icon: 'image', run: () => chooseImage() },
  ];
}

export interface TableTool {
  label: string;
  danger?: boolean;
  run: (editor: Editor) => void;
}

export const tableTools: readonly TableTool[] = [
  { label: '+ Sütun', run: (editor) => chainOf(editor).addColumnAfter().run() },
  { label: '+ Satır', run: (editor) => chainOf(editor).addRowAfter().run() },
  { label: '\u2212 Sütun', run: (editor) => chainOf(editor).deleteColumn().run() },
  { label: '\u2212 Satır', run: (editor) => chainOf(editor).deleteRow().run() },
  { label: 'Tabloyu sil', danger: true, run: (editor) => chainOf(editor).deleteTable().run() },
];

// Places the link text at the selection, replacing a selected range. Inserted as text, never parsed as markup.
// A line break counts as white space in front of the cursor; an image or a formula does not.
export function insertLinkText(editor: Editor, title: string): void {
  chainOf(editor)
    .command(({ tr }) => {
      const { $from } = tr.selection;
      const offset = $from.parentOffset;
      const leafText = (node: { type: { name: string } }) => (node.type.name === 'hardBreak' ? '\n' : '\ufffc');
      const before = offset === 0 ? '' : $from.parent.textBetween(offset - 1, offset, undefined, leafText);
      tr.insertText(pickedLinkText(before, title));
      return true;
    })
    .run();
}

// The cursor then moves past the new image (onto a new paragraph when none follows), so the next image of a drop
// goes after it instead of replacing it.
export function insertImage(editor: Editor | null, src: string): void {
  if (!editor || editor.isDestroyed) return;
  chainOf(editor)
    .setImage({ src })
    .command(({ tr }) => {
      caretPastSelectedImage(tr);
      return true;
    })
    .run();
}
