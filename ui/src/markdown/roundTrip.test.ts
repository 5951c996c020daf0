import { describe, expect, it } from 'vitest';
import { htmlToMarkdown } from './htmlToMarkdown';
import { markdownToHtml } from './markdownToHtml';
import { bodyStructure as structure } from './testFixtures';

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
