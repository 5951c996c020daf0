import { describe, expect, it } from 'vitest';
import { htmlToMarkdown } from './htmlToMarkdown';
import { markdownToHtml } from './markdownToHtml';

// A body as the editor stores it, limited to what both directions know (flat lists, headings up to three levels).
const editorBody = [
  '<h1>Plan</h1>',
  '<p>Hello <strong>bold</strong>, <em>italic</em>, <s>gone</s>, <code>a*b_c</code> and ',
  '<a target="_blank" rel="noopener noreferrer nofollow" href="https://ex.com/a_b/*c*?x=1&amp;y=2">a <strong>link</strong></a>.</p>',
  '<p>line one<br>line two &lt;tag&gt; &amp; "quotes"</p>',
  '<h2>Tasks</h2>',
  '<ul data-type="taskList">',
  '<li data-type="taskItem" data-checked="true"><label><input type="checkbox" checked="checked"><span></span></label><div><p>Done</p></div></li>',
  '<li data-type="taskItem" data-checked="false"><label><input type="checkbox"><span></span></label><div><p>Later</p></div></li>',
  '</ul>',
  '<ul><li><p>one</p></li><li><p>two</p></li></ul>',
  '<ol><li><p>first</p></li><li><p>second</p></li></ol>',
  '<blockquote><p>quoted</p><ul><li><p>inside</p></li></ul></blockquote>',
  '<hr>',
  '<h3>Code</h3>',
  '<pre><code class="language-ts">const a = 1 &lt; 2;\n**not bold** [x](https://y.z)</code></pre>',
  '<p>end</p>',
].join('');

// The structure both sides agree on: the tags, the attributes that carry meaning, and the text; a checklist item's
// checkbox and the wrapper around its blocks are presentation.
function structure(html: string): string {
  const walk = (node: Node): string => {
    if (node.nodeType === Node.TEXT_NODE) return node.textContent ?? '';
    if (node.nodeType !== Node.ELEMENT_NODE) return '';
    const el = node as Element;
    const tag = el.tagName.toLowerCase();
    const inner = Array.from(el.childNodes, walk).join('');
    if (tag === 'label') return '';
    if (tag === 'div' && el.parentElement?.tagName.toLowerCase() === 'li') return inner;
    const attrs = ['href', 'data-type', 'data-checked']
      .filter((name) => el.hasAttribute(name))
      .map((name) => ` ${name}=${JSON.stringify(el.getAttribute(name))}`)
      .join('');
    return tag === 'br' || tag === 'hr' ? `<${tag}>` : `<${tag}${attrs}>${inner}</${tag}>`;
  };
  return Array.from(new DOMParser().parseFromString(html, 'text/html').body.childNodes, walk).join('\n');
}

describe('Markdown round trip of an editor body', () => {
  const markdown = htmlToMarkdown(editorBody);
  const back = markdownToHtml(markdown);

  it('keeps the structure', () => {
    expect(structure(back)).toBe(structure(editorBody));
  });

  it('gives the same Markdown again', () => {
    expect(htmlToMarkdown(back)).toBe(markdown);
  });
});
