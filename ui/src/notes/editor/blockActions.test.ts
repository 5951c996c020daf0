// The toolbar's link insertion against the editing engine: what stands in front of the cursor decides the blank.
import { Editor } from '@tiptap/core';
import { afterEach, describe, expect, it } from 'vitest';
import { insertLinkText } from './blockActions';
import { noteExtensions } from './extensions';

const editors: Editor[] = [];
afterEach(() => editors.splice(0).forEach((editor) => editor.destroy()));

function engine(content: string): Editor {
  const editor = new Editor({ extensions: noteExtensions({ placeholder: '', onWikilink: () => {} }), content });
  editors.push(editor);
  return editor;
}

describe('insertLinkText', () => {
  // Positions count from the document start: 1 is the first character place of the first paragraph.
  it.each([
    ['after a word', '<p>see</p>', 4, 4, '<p>see [[Alpha]]</p>'],
    ['after a blank', '<p>see x</p>', 5, 5, '<p>see [[Alpha]]x</p>'],
    ['at the start of a paragraph', '<p>see</p>', 1, 1, '<p>[[Alpha]]see</p>'],
    ['after a line break', '<p>a<br>b</p>', 3, 3, '<p>a<br>[[Alpha]]b</p>'],
    ['over a selected word that follows a word', '<p>see that</p>', 5, 9, '<p>see [[Alpha]]</p>'],
    ['over a selected word glued to another', '<p>seethat</p>', 4, 8, '<p>see [[Alpha]]</p>'],
  ])('%s', (_name, body, from, to, expected) => {
    const editor = engine(body);
    editor.commands.setTextSelection({ from, to });
    insertLinkText(editor, 'Alpha');
    expect(editor.getHTML()).toBe(expected);
  });
});
