import { note } from '../../store/records/testFixtures';
import { backlinksOf, outLinksOf } from './noteLinks';
import { engineWith } from './testEditor';
import { wikilinkDecorations } from './wikilink';

// What the editor marks as links in a body, read from its decorations.
function markedIn(html: string): string[] {
  const { doc } = engineWith(html).state;
  return wikilinkDecorations(doc)
    .find()
    .map((decoration) => (decoration as unknown as { type: { attrs: Record<string, string> } }).type.attrs['data-wl']);
}

describe('the backlinks count exactly the links the editor marks', () => {
  const cases: [string, string, string[]][] = [
    ['a plain link', '<p>see [[FooBar]]</p>', ['FooBar']],
    ['a link wholly bold', '<p><strong>[[FooBar]]</strong></p>', ['FooBar']],
    ['half of it bold', '<p>[[Foo<strong>Bar</strong>]]</p>', []],
    ['the inner text italic', '<p>[[<em>FooBar</em>]]</p>', []],
    ['a web link on half of it', '<p>[[Foo<a href="https://x.org">Bar</a>]]</p>', []],
    ['a font size on half of it', '<p>[[Foo<span style="font-size: 18px">Bar</span>]]</p>', []],
    ['inline math inside', '<p>[[Foo<span data-type="inline-math" data-latex="x"></span>Bar]]</p>', []],
    ['a line break inside', '<p>[[Foo<br>Bar]]</p>', []],
    ['two bold pieces that join into one run', '<p><strong>[[Foo</strong><strong>Bar]]</strong></p>', ['FooBar']],
    ['an element the editor drops', '<p>[[Foo<font>Bar</font>]]</p>', ['FooBar']],
    ['in a code block and a table cell', '<pre><code>[[Code]]</code></pre><table><tbody><tr><td><p>[[Cell]]</p></td></tr></tbody></table>', ['Code', 'Cell']],
  ];

  it.each(cases)('%s', (_, body, links) => {
    expect(markedIn(body)).toEqual(links);
    expect(outLinksOf(body)).toEqual(links);
    const target = note('t', { title: 'FooBar' });
    const linking = backlinksOf([target, note('b', { body })], target).map((n) => n.id);
    expect(linking).toEqual(links.includes('FooBar') ? ['b'] : []);
  });
});
