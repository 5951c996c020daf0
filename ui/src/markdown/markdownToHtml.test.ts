import { describe, expect, it } from 'vitest';
import { inlineMarkdown, markdownToHtml } from './markdownToHtml';

describe('markdownToHtml blocks', () => {
  it.each([
    ['headings up to three levels', '# A\n## B\n### C\n#### Ek', '<h1>A</h1><h2>B</h2><h3>C</h3><h3>Ek</h3>'],
    ['seven hashes or an indented hash make no heading', '####### Ek\n\n #### Ek', '<p>####### Ek</p><p>#### Ek</p>'],
    ['a closing run of hashes goes only after white space', '# C#\n## Title ##\n### C# #  ', '<h1>C#</h1><h2>Title</h2><h3>C#</h3>'],
    ['rules', '---\n* * *\n___', '<hr><hr><hr>'],
    ['a spaced dash is a bullet', '- - x', '<ul><li><p>- x</p></li></ul>'],
    ['paragraph lines join with line breaks', 'a\n  b  \n\nc', '<p>a<br>b</p><p>c</p>'],
    ['a bullet after a paragraph line closes it', 'a\n- b\nc', '<p>a</p><ul><li><p>b</p></li></ul><p>c</p>'],
    ['lists of another kind start a new list', '- a\n1. b\n- c', '<ul><li><p>a</p></li></ul><ol><li><p>b</p></li></ol><ul><li><p>c</p></li></ul>'],
    ['markers and indentation', '* a\n+ b\n    - c\n-', '<ul><li><p>a</p></li><li><p>b</p></li><li><p>c</p></li></ul><p>-</p>'],
    ['numbered items keep no start', '3. a\n4) b', '<ol><li><p>a</p></li><li><p>b</p></li></ol>'],
    [
      'task items',
      '- [x] Done\n* [X] Also\n- [ ] Later',
      '<ul data-type="taskList"><li data-type="taskItem" data-checked="true"><p>Done</p></li>' +
        '<li data-type="taskItem" data-checked="true"><p>Also</p></li>' +
        '<li data-type="taskItem" data-checked="false"><p>Later</p></li></ul>',
    ],
    ['a quote holds blocks and ends at a blank line', '> a\n> - b\n\nc', '<blockquote><p>a</p><ul><li><p>b</p></li></ul></blockquote><p>c</p>'],
    ['a quote ends at the next other line', '>a\nb', '<blockquote><p>a</p></blockquote><p>b</p>'],
    ['a fenced code block escapes its text', '```js\nif (a < b) **x**\n  <b>&\n```\nafter', '<pre><code>if (a &lt; b) **x**\n  &lt;b&gt;&amp;</code></pre><p>after</p>'],
    ['an unclosed fence takes the rest', 'a\n```\n<b>\n\nz', '<p>a</p><pre><code>&lt;b&gt;\n\nz</code></pre>'],
    ['CR LF and lone CR are line ends', 'a\r\nb\rc', '<p>a<br>b<br>c</p>'],
    ['raw HTML arrives escaped', '<script>x</script> & "q"', '<p>&lt;script&gt;x&lt;/script&gt; &amp; &quot;q&quot;</p>'],
    ['empty input', '', ''],
    ['blank lines only', '\n  \n\t\n', ''],
  ])('%s', (_, markdown, html) => {
    expect(markdownToHtml(markdown)).toBe(html);
  });
});

describe('inlineMarkdown', () => {
  it.each([
    ['strong both ways', '**a** and __b__', '<strong>a</strong> and <strong>b</strong>'],
    ['struck', '~~x~~', '<s>x</s>'],
    ['emphasis both ways', '*a* _a_ (*b*)', '<em>a</em> <em>a</em> (<em>b</em>)'],
    ['no emphasis inside words or numbers', 'snake_case_name 2*3*4', 'snake_case_name 2*3*4'],
    ['no emphasis around white space', '* a * _ b _', '* a * _ b _'],
    ['code spans stay literal', '`**a** <i>` **b**', '<code>**a** &lt;i&gt;</code> <strong>b</strong>'],
    ['a web link', '[Site](https://ex.com/x)', '<a href="https://ex.com/x">Site</a>'],
    ['scheme in any case, mail links', '[a](HTTP://x.y) [m](mailto:a@b.c)', '<a href="HTTP://x.y">a</a> <a href="mailto:a@b.c">m</a>'],
    ['"&" in a query is escaped once', '[q](https://x.y/?a=1&b=2)', '<a href="https://x.y/?a=1&amp;b=2">q</a>'],
    ['other schemes keep only the text', '[f](ftp://x.y) [j](javascript:alert(1)) [r](/rel)', 'f j) r'],
    ['"http:" later in another scheme\'s address', '[x](javascript:alert%281%29//http://a)', 'x'],
    ['emphasis markers in an address stay', '[doc](https://x.y/a_b_c/*d*) _e_', '<a href="https://x.y/a_b_c/*d*">doc</a> <em>e</em>'],
    ['emphasis inside a link text', '[**bold** `c`](https://x.y)', '<a href="https://x.y"><strong>bold</strong> <code>c</code></a>'],
    ['emphasis around a link stays outside it', '*see [x_y](https://x.y/_z_)*', '<em>see <a href="https://x.y/_z_">x_y</a></em>'],
    ['wiki links stay text', '[[Plan]] and [[Plan]](x)', '[[Plan]] and [[Plan]](x)'],
    ['an address with white space is no link', '[a](https://x y)', '[a](https://x y)'],
  ])('%s', (_, line, html) => {
    expect(inlineMarkdown(line)).toBe(html);
  });

  it('treats NUL in the input as text, never as a set-aside marker', () => {
    const forged = '\u00000\u0000 `code` [a](https://x.y)';
    expect(inlineMarkdown(forged)).toBe('\uFFFD0\uFFFD <code>code</code> <a href="https://x.y">a</a>');
    expect(markdownToHtml(`# t\u00000\u0000\n${forged}`)).not.toContain('\u0000');
  });
});

describe('markdownToHtml on hostile input', () => {
  it('reads a quote nested 20,000 deep as 32 quotes around the rest as text', () => {
    const html = markdownToHtml(`${'>'.repeat(20_000)} deep`);
    expect(html.match(/<blockquote>/g)).toHaveLength(32);
    expect(html).toContain(`<p>${'&gt;'.repeat(20_000 - 32)} deep</p>`);
  });

  it('nests quotes given one level a line, up to the same depth', () => {
    const lines = Array.from({ length: 100 }, (_, i) => `${'> '.repeat(i + 1)}level ${i + 1}`);
    const html = markdownToHtml(lines.join('\n'));
    expect(html.match(/<blockquote>/g)).toHaveLength(32);
    expect(html).toContain('<blockquote><p>level 1</p><blockquote><p>level 2</p>');
    expect(html).toContain('<p>level 32<br>&gt; level 33<br>&gt; &gt; level 34<br>');
  });
});
