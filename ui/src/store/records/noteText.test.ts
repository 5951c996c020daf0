import { describe, expect, it, vi } from 'vitest';
import { bodyLinks, bodyText, noteLowerLinks, noteLowerText, notePlainText } from './noteText';
import { note } from './testFixtures';

describe('plain text of notes', () => {
  it('converts a body once per version and again when the stamp or the body changes', () => {
    const create = vi.spyOn(document, 'createElement');
    const parses = () => create.mock.calls.filter(([tag]) => tag === 'template').length;
    const first = note('n-cache', { body: '<p>Toplantı &amp; <b>İSTANBUL</b></p>', updated: 1 });
    expect([notePlainText(first), noteLowerText(first)]).toEqual(['Toplantı & İSTANBUL', 'toplantı & i̇stanbul']);
    notePlainText({ ...first, pinned: true });
    noteLowerLinks(first);
    expect(parses()).toBe(1);
    expect(notePlainText({ ...first, body: '<p>yeni</p>', updated: 2 })).toBe('yeni');
    // A restored file may bring another body under the same stamp.
    expect(notePlainText({ ...first, body: '<p>eski</p>', updated: 2 })).toBe('eski');
    expect(parses()).toBe(3);
    create.mockRestore();
  });

  it.each([
    ['paragraphs', '<p>Foo</p><p>Bar</p>', 'Foo\nBar'],
    ['list items', '<ul><li><p>Foo</p></li><li><p>Bar</p></li></ul>', 'Foo\nBar'],
    ['table cells', '<table><tbody><tr><td>Foo</td><td>Bar</td></tr></tbody></table>', 'Foo\nBar'],
    ['a line break', '<p>Foo<br>Bar</p>', 'Foo\nBar'],
    ['a heading and a callout', '<h2>Foo</h2><div data-callout="info"><p>Bar</p></div>', 'Foo\nBar'],
    ['marks inside one block', '<p>F<b>o</b><em>o</em> <code>Bar</code></p>', 'Foo Bar'],
    ['empty blocks', '<p></p><p>Foo</p><p><br></p>', 'Foo'],
    ['markup without text', '<p><img src="x" onerror="globalThis.__hit = 1"></p>', ''],
  ])('keeps blocks apart: %s', (_name, html, text) => {
    expect(bodyText(html)).toBe(text);
    expect((globalThis as { __hit?: number }).__hit).toBeUndefined();
  });

  it.each([
    ['a link across two paragraphs', '<p>[[Foo</p><p>Bar]]</p>', []],
    ['a link across two list items', '<ul><li>[[Foo</li><li>Bar]]</li></ul>', []],
    ['links in several blocks, repeats kept', '<p>[[A]] x</p><p>[[ B ]]</p><p>[[A]]</p>', ['A', 'B', 'A']],
    ['entities decoded', '<p>[[R&amp;D]]</p>', ['R&D']],
    ['none over a change of marks, as in the editor', '<p>[[R<b>&amp;</b>D]]</p>', []],
  ])('links lie inside one run of text: %s', (_name, html, links) => {
    expect(bodyLinks(html)).toEqual(links);
  });

  // Bodies where a shortcut past the markup would read another text or other links than the reader sees.
  it.each([
    ['no "[" at all', '<p>Foo &amp; <b>Bar</b>&nbsp;Baz</p>', 'Foo & Bar\u00a0Baz', []],
    ['"[" as decimal references', '<p>&#91;&#91;Foo&#93;&#93;</p>', '[[Foo]]', ['Foo']],
    ['"[" as hexadecimal references', '<p>&#x5B;&#x5b;Foo]]</p>', '[[Foo]]', ['Foo']],
    ['"[" as named references', '<p>&lbrack;&lsqb;Foo&rsqb;&rbrack;</p>', '[[Foo]]', ['Foo']],
    ['a reference without its semicolon', '<p>&#91&#91Foo]]</p>', '[[Foo]]', ['Foo']],
    ['an escaped reference', '<p>&amp;#91;&amp;#91;Foo]]</p>', '&#91;&#91;Foo]]', []],
    ['a link split by a span without a style', '<p>[[Fo<span>o</span>]]</p>', '[[Foo]]', ['Foo']],
    ['a link split by a styled span', '<p>[[Fo<span style="color: red">o</span>]]</p>', '[[Foo]]', []],
    ['the same marks nested in two orders', '<p><b><i>[[Fo</i></b><i><b>o]]</b></i></p>', '[[Foo]]', ['Foo']],
    ['a mark held twice', '<p><b>[[Fo</b><b><strong>o]]</strong></b></p>', '[[Foo]]', ['Foo']],
    ['two links under other marks', '<p><em>[[A]]</em> <a href="x">[[B]]</a><a href="y">[[C</a>]]</p>', '[[A]] [[B]][[C]]', ['A', 'B']],
    ['a line break inside a link', '<p>[[Foo<br>Bar]]</p>', '[[Foo\nBar]]', []],
    ['an image inside a link', '<p>[[Foo<img src="x">]]</p>', '[[Foo]]', []],
    ['an image after a link', '<p>[[Foo]]<img src="x"> [[Bar]]</p>', '[[Foo]] [[Bar]]', ['Foo', 'Bar']],
    ['inline math inside a link', '<p>[[Foo<span data-latex="x^2">x</span>]]</p>', '[[Foox]]', []],
    ['a link in a list item after a nested list', '<ul><li>Foo<ul><li>Bar</li></ul>[[Baz]]</li></ul>', 'Foo\nBar\n[[Baz]]', ['Baz']],
    ['table cells without their table', '<td>Foo</td><td>[[Bar]]</td>', 'Foo\n[[Bar]]', ['Bar']],
    ['an end tag before any start tag', 'Foo</p>Bar', 'FooBar', []],
    ['a paragraph after a table', '<p>Foo<table><tbody><tr><td>Bar</td></tr></tbody></table>Baz</p>', 'Foo\nBar\nBaz', []],
    ['markup inside <noscript>', '<p><noscript><b>Foo</b></noscript></p>', '<b>Foo</b>', []],
  ])('reads what the reader sees: %s', (_name, html, text, links) => {
    expect(bodyText(html)).toBe(text);
    expect(bodyLinks(html)).toEqual(links);
    const stored = note(`n-read-${_name}`, { body: html });
    expect([notePlainText(stored), noteLowerLinks(stored)]).toEqual([text, links.map((title) => title.toLowerCase())]);
  });

  it.each([
    ['no "[" nor reference', '<p>Foo &amp; <b>Bar</b></p>', 0],
    ['a "["', '<p>[Foo]</p>', 1],
    ['a numeric reference', '<p>Foo&#46;</p>', 1],
    ['a named reference for "["', '<p>&lbrack;Foo</p>', 1],
  ])('parses a body for its links only where it might hold one: %s', (_name, html, parsed) => {
    const create = vi.spyOn(document, 'createElement');
    noteLowerLinks(note(`n-links-${_name}`, { body: html }));
    expect(create.mock.calls.filter(([tag]) => tag === 'template').length).toBe(parsed);
    create.mockRestore();
  });
});
