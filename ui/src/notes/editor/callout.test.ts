import { engineWith } from './testEditor';

describe('callout', () => {
  it('loads an empty type as info and keeps a type outside the menu when stored again', () => {
    const editor = engineWith('<div data-callout=""><p>a</p></div><div data-callout="tip"><p>b</p></div>');
    expect(editor.getHTML()).toBe(
      '<div data-callout="info" class="callout"><p>a</p></div><div data-callout="tip" class="callout"><p>b</p></div>',
    );
  });

  // The engine keeps an empty paragraph after a last block that is not one: the trailing <p></p>.
  it('takes the paragraph out of a box of the same type and nests a box of another type', () => {
    const same = engineWith('<div data-callout="warn"><p>x</p></div>');
    same.commands.setTextSelection(3);
    expect(same.commands.toggleCallout('warn')).toBe(true);
    expect(same.getHTML()).toBe('<p>x</p><p></p>');

    const other = engineWith('<div data-callout="warn"><p>x</p></div>');
    other.commands.setTextSelection(3);
    other.commands.toggleCallout('info');
    expect(other.getHTML()).toBe(
      '<div data-callout="warn" class="callout"><div data-callout="info" class="callout"><p>x</p></div></div><p></p>',
    );
    // Choosing info again inside the inner box lifts out of that one only.
    other.commands.toggleCallout('info');
    expect(other.getHTML()).toBe('<div data-callout="warn" class="callout"><p>x</p></div><p></p>');
  });

  it('wraps the selected blocks of a plain body', () => {
    const editor = engineWith('<p>a</p><p>b</p>');
    editor.commands.setTextSelection({ from: 1, to: 5 });
    editor.commands.toggleCallout('error');
    expect(editor.getHTML()).toBe('<div data-callout="error" class="callout"><p>a</p><p>b</p></div><p></p>');
  });
});
