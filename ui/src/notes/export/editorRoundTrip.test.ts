// The conversions against the editing engine itself: a body the editor serialises, exported to Markdown and read
// back by the inbox conversion, loads into the editor with the same structure.
import { Editor } from '@tiptap/core';
import { afterEach, describe, expect, it } from 'vitest';
import { sanitizeNoteHtml } from '../../desktop/noteHtmlSanitizer';
import { htmlToMarkdown, markdownToHtml } from '../../markdown';
import { bodyStructure as structure } from '../../markdown/testFixtures';
import { noteExtensions } from '../editor/extensions';

const editors: Editor[] = [];
afterEach(() => editors.splice(0).forEach((editor) => editor.destroy()));

function engineWith(content: string): Editor {
  const editor = new Editor({ extensions: noteExtensions({ placeholder: '', onWikilink: () => {} }), content });
  editors.push(editor);
  return editor;
}

function engineHtml(content: string): string {
  return engineWith(content).getHTML();
}

// Types `text` at the end of the first paragraph as a key would, through the engine's typing shortcuts.
function typed(editor: Editor, text: string): string {
  const { view } = editor;
  for (const char of text) {
    const at = view.state.doc.firstChild!.nodeSize - 1;
    const handled = view.someProp('handleTextInput', (handle) => handle(view, at, at, char, () => view.state.tr));
    if (!handled) view.dispatch(view.state.tr.insertText(char, at));
  }
  return editor.getHTML();
}

describe('Markdown round trip through the editing engine', () => {
  it('keeps the structure of what both conversions know', () => {
    const body = engineHtml(
      '<h1>Plan</h1><p>Hello <strong>bold</strong>, <em>italic</em>, <s>gone</s>, <code>a*b_c</code> and ' +
        '<a href="https://ex.com/a_b/*c*?x=1&amp;y=2">a <strong>link</strong></a>.</p>' +
        '<p>line one<br>line two &lt;tag&gt; &amp; "quotes"</p><h3>Tasks</h3>' +
        '<ul data-type="taskList"><li data-type="taskItem" data-checked="true"><p>Done</p></li>' +
        '<li data-type="taskItem" data-checked="false"><p>Later</p></li></ul>' +
        '<ul><li><p>one</p></li><li><p>two</p></li></ul><ol><li><p>first</p></li><li><p>second</p></li></ol>' +
        '<blockquote><p>quoted</p><ul><li><p>inside</p></li></ul></blockquote><hr>' +
        '<pre><code class="language-ts">const a = 1 &lt; 2;\n**not bold**</code></pre><p>end</p>',
    );
    const markdown = htmlToMarkdown(body);
    const loaded = engineHtml(markdownToHtml(markdown));
    expect(structure(loaded)).toBe(structure(body));
    expect(htmlToMarkdown(loaded)).toBe(markdown);
  });

  it("gives the inbox conversion's output to the editor without loss", () => {
    const html = markdownToHtml('# T\n\n- [x] a\n- [ ] b\n\n1. c\n\n> q\n\n```\nx\n```\n\n[w](https://w.x) `k` ~~s~~ _e_ **b**');
    expect(structure(engineHtml(html))).toBe(structure(html));
  });
});

describe('the export sanitiser against the editing engine', () => {
  it("keeps every element and attribute of the editor's own HTML", () => {
    const body = engineHtml(
      '<h1>A</h1><h6>F</h6><p><strong>b</strong><em>i</em><u>u</u><s>s</s><code>c</code><a href="https://x.y">l</a>' +
        '<a href="mailto:a@b.c">m</a><span style="font-size: 18px">big</span><br>x</p>' +
        '<ol start="3" type="a"><li><p>o</p></li></ol><ul><li><p>u</p></li></ul>' +
        '<ul data-type="taskList"><li data-type="taskItem" data-checked="true"><p>t</p><ul data-type="taskList">' +
        '<li data-type="taskItem" data-checked="false"><p>n</p></li></ul></li></ul>' +
        '<blockquote><p>q</p></blockquote><pre><code class="language-js">x &lt; y</code></pre><hr>' +
        '<img src="data:image/png;base64,AAAA" alt="a" title="t" width="10" height="20"><img src="https://x.y/i.png">' +
        '<table><tbody><tr><th colspan="2"><p>h</p></th></tr><tr><td colwidth="100"><p>c</p></td><td rowspan="1"><p>d</p></td></tr></tbody></table>' +
        '<div data-callout="warn"><p>w</p></div><p><span data-type="inline-math" data-latex="a^2"></span></p>' +
        '<div data-type="block-math" data-latex="b"></div>',
    );
    expect(sanitizeNoteHtml(body)).toBe(body);
  });

  // A picture the editor shows is in the export; a local path is refused as it arrives, pasted or typed.
  it.each([
    { address: 'data:image/png;base64,AAAA', shown: true },
    { address: 'https://x.y/i.png', shown: true },
    { address: 'HTTP://x.y/i.png', shown: true },
    { address: 'file:///home/ayse/dosya.png', shown: false },
    { address: 'blob:https://x.y/1', shown: false },
    { address: 'javascript:alert(1)', shown: false },
    { address: '/home/ayse/dosya.png', shown: false },
  ])('keeps a picture at $address in the editor and in the export alike ($shown)', ({ address, shown }) => {
    const pictures = (html: string) => new DOMParser().parseFromString(html, 'text/html').querySelectorAll('img').length;
    const loaded = engineHtml(`<p>a</p><img src="${address}">`);
    expect(pictures(loaded)).toBe(shown ? 1 : 0);
    expect(pictures(sanitizeNoteHtml(loaded))).toBe(pictures(loaded));
    const typedBody = typed(engineWith('<p></p>'), `![dosya](${address})`);
    expect(pictures(typedBody)).toBe(shown ? 1 : 0);
    if (!shown) expect(typedBody).toContain(`![dosya](${address})`);
  });
});
