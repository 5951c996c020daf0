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
});
