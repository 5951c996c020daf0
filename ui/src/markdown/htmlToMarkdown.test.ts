import { describe, expect, it } from 'vitest';
import { bodyToMarkdown, collapseBlankLines, elementToMarkdown, htmlToMarkdown } from './htmlToMarkdown';
import { escapeHtml, unescapeHtml } from './escapeHtml';

const task = (checked: boolean, text: string) =>
  `<li data-type="taskItem" data-checked="${checked}"><label><input type="checkbox"${checked ? ' checked="checked"' : ''}><span></span></label><div><p>${text}</p></div></li>`;

describe('htmlToMarkdown', () => {
  it.each([
    ['a paragraph with bold text', '<p>Hello <strong>world</strong></p>', 'Hello **world**'],
    ['marks', '<p><b>b</b> <em>e</em> <i>i</i> <s>s</s> <del>d</del> <u>u</u> <code>c</code></p>', '**b** *e* *i* ~~s~~ ~~d~~ u `c`'],
    ['text is not escaped', '<p>2*3 &lt;b&gt; a_b</p>', '2*3 <b> a_b'],
    ['headings 1 to 3', '<h1>A</h1><h2>B</h2><h3>C</h3>', '# A\n\n## B\n\n### C'],
    ['headings 4 to 6 keep their markers and line ends', '<h4>D</h4><p>x</p><h5>E</h5><h6>F</h6>', '#### D\n\nx\n\n##### E\n\n###### F'],
    ['a checklist', `<ul data-type="taskList">${task(true, 'Done')}${task(false, 'Later')}</ul>`, '- [x] Done\n- [ ] Later'],
    ['a nested bullet list', '<ul><li><p>a</p><ul><li><p>b</p></li></ul></li></ul>', '- a\n\n  - b'],
    [
      'two levels of nesting indent by two blanks each',
      '<ol><li><p>a</p><ul><li><p>b</p><ul data-type="taskList">' + task(false, 'c') + '</ul></li></ul></li></ol>',
      '1. a\n\n  - b\n\n    - [ ] c',
    ],
    ['a numbered list ignores its start', '<ol start="3"><li><p>a</p></li><li><p>b</p></li><li><p>c</p></li></ol>', '1. a\n2. b\n3. c'],
    ['text between list items is ignored', '<ul>x<li>a</li> y </ul>', '- a'],
    ['a code block keeps its text and drops the language', '<pre><code class="language-js">if (a &lt; b) {\n  go();\n}</code></pre>', '```\nif (a < b) {\n  go();\n}\n```'],
    ['a quote', '<blockquote><p>one</p><p>two</p></blockquote>', '> one\n> \n> two'],
    [
      'a callout with its type',
      '<div data-callout="warn" class="callout"><p>First</p><p>Second</p></div>',
      '> **[warn]**\n> First\n> \n> Second',
    ],
    ['a div without a callout type adds nothing', '<div data-callout=""><p>x</p></div><div><p>y</p></div>', 'x\n\ny'],
    ['a rule and a line break', '<p>a<br>b</p><hr><p>c</p>', 'a\nb\n\n---\n\nc'],
    [
      'a link',
      '<p><a target="_blank" rel="noopener noreferrer nofollow" href="https://ex.com/a_b">site</a> <a>bare</a></p>',
      '[site](https://ex.com/a_b) [bare]()',
    ],
    ['an image gives its whole address', '<img src="data:image/png;base64,iVBORw0KGgo=" alt="chart"><img>', '![chart](data:image/png;base64,iVBORw0KGgo=)\n\n![]()'],
    ['math contributes nothing', '<p>x <span data-type="inline-math" data-latex="a^2"></span></p><div data-type="block-math" data-latex="b"></div>', 'x'],
    [
      'a table gives its cells one after another',
      '<table style="min-width: 50px"><colgroup><col></colgroup><tbody><tr><th colspan="1" rowspan="1"><p>H</p></th></tr><tr><td colspan="1" rowspan="1"><p>v</p></td></tr></tbody></table>',
      'H\n\nv',
    ],
    ['a font-size span and comments add nothing', '<p><span style="font-size: 18px">big</span><!-- note --></p>', 'big'],
    ['three empty paragraphs leave one blank line', '<p>a</p><p></p><p></p><p></p><p>b</p>', 'a\n\nb'],
    ['an empty body', '', ''],
  ])('%s', (_, html, markdown) => {
    expect(htmlToMarkdown(html)).toBe(markdown);
  });
});

describe('bodyToMarkdown', () => {
  it('leaves the line ends for its caller to tidy', () => {
    expect(bodyToMarkdown('<p>a</p><p></p><p>b</p>')).toBe('a\n\n\n\nb\n\n');
  });
});

describe('collapseBlankLines', () => {
  it.each([
    ['a\n\n\n\nb\n\n\nc', 'a\n\nb\n\nc'],
    ['a\n\nb\nc', 'a\n\nb\nc'],
    ['\n\n\n', '\n\n'],
  ])('%j', (text, collapsed) => {
    expect(collapseBlankLines(text)).toBe(collapsed);
  });
});

describe('escapeHtml', () => {
  it.each([
    ['a & b < c > d "e" \'f\'', 'a &amp; b &lt; c &gt; d &quot;e&quot; \'f\''],
    ['&lt;', '&amp;lt;'],
  ])('%j', (text, escaped) => {
    expect(escapeHtml(text)).toBe(escaped);
    expect(unescapeHtml(escaped)).toBe(text);
  });
});

// Built from the inside out, inside a holder div as a note body is: a parser document of this depth takes jsdom
// minutes, while a browser's parser stops nesting at 512 anyway.
function nested(tags: string[], inner: string): Element {
  const doc = document.implementation.createHTMLDocument('');
  let node: Element = doc.createElement('p');
  node.innerHTML = inner;
  for (const tag of tags.reverse()) {
    const parent = doc.createElement(tag);
    parent.append(node);
    node = parent;
  }
  return node;
}
const times = (tag: string, n: number) => Array<string>(n).fill(tag);

describe('elementToMarkdown on hostile input', () => {
  it('converts elements nested 20,000 deep, those below 400 levels as their text', () => {
    const quotes = nested(['div', ...times('blockquote', 20_000)], 'x <b>y</b>');
    expect(elementToMarkdown(quotes).trim()).toBe(`${'> '.repeat(400)}x y`);
    const spans = nested(['div', 'ul', 'li', ...times('span', 20_000)], 'z');
    expect(elementToMarkdown(spans)).toBe('- z\n\n');
  });
});
