import { domain, note } from '../../store/records/testFixtures';
import { Backlinks, backlinksOf, firstPick, linkPickerHits, outLinksOf, pickedLinkText } from './noteLinks';

describe('backlinks', () => {
  const alpha = note('a', { title: 'Alpha' });
  const cases: { name: string; other: Parameters<typeof note>[1]; links: boolean }[] = [
    { name: 'a link in any letter case', other: { body: '<p>see [[ alpha ]]</p>' }, links: true },
    { name: 'an archived note', other: { body: '<p>[[Alpha]]</p>', archived: true }, links: true },
    { name: 'a note in the Trash', other: { body: '<p>[[Alpha]]</p>', deleted: true }, links: false },
    { name: 'a locked note (its stored body is empty)', other: { body: '', locked: true }, links: false },
    { name: 'a link split over two links', other: { body: '<p>[[Alp]] [[ha]]</p>' }, links: false },
    { name: 'a title only inside an attribute', other: { body: '<p><a href="[[Alpha]]">x</a></p>' }, links: false },
    { name: 'a link across two paragraphs', other: { body: '<p>[[Al</p><p>pha]]</p>' }, links: false },
    { name: 'a link across two list items', other: { body: '<ul><li>[[Al</li><li>pha]]</li></ul>' }, links: false },
  ];
  it.each(cases)('$name', ({ other, links }) => {
    const found = backlinksOf([alpha, note('b', other)], alpha);
    expect(found.map((n) => n.id)).toEqual(links ? ['b'] : []);
  });

  it('decodes entities, so a title with "&" links both ways', () => {
    const rd = note('rd', { title: 'R&D' });
    const plan = note('plan', { title: 'Plan', body: '<p>budget for [[R&amp;D]]</p>' });
    expect(backlinksOf([rd, plan], rd).map((n) => n.id)).toEqual(['plan']);
    expect(outLinksOf(plan.body)).toEqual(['R&D']);
  });

  it('lists linking notes in store order, never the open note, and none for a note without a title', () => {
    const self = note('a', { title: 'Alpha', body: '<p>[[Alpha]]</p>' });
    const notes = [note('c', { body: '<p>[[Alpha]]</p>' }), self, note('b', { body: '<p>[[ALPHA]]</p>' })];
    expect(backlinksOf(notes, self).map((n) => n.id)).toEqual(['c', 'b']);
    expect(backlinksOf(notes, note('x', { title: '' }))).toEqual([]);
  });

  it('follows a changed body, since each stored version is read anew', () => {
    const linking = note('b', { body: '<p>[[Alpha]]</p>' });
    expect(backlinksOf([alpha, linking], alpha)).toHaveLength(1);
    expect(backlinksOf([alpha, { ...linking, body: '<p>nothing</p>' }], alpha)).toHaveLength(0);
  });
});

describe('the open note\'s backlinks, followed change by change', () => {
  it('stay what a fresh look finds while the open note is typed into and other notes gain, lose or change links', () => {
    const memo = new Backlinks();
    let notes = [note('a', { title: 'Alpha' }), note('b', { body: '<p>[[Alpha]]</p>' }), note('c'), note('d')];
    const edits: [string, string, object][] = [
      ['the open note typed into', 'a', { body: '<p>typed</p>', updated: 2 }],
      ['an unlinked note typed into', 'd', { body: '<p>other</p>' }],
      ['a note gains a link', 'c', { body: '<p>[[alpha]]</p>' }],
      ['a linking note changes its text', 'b', { body: '<p>[[Alpha]] and more</p>' }],
      ['a linking note goes to the Trash', 'b', { deleted: true }],
      ['the open note renamed', 'a', { title: 'Beta' }],
      ['a note links to the new name', 'd', { body: '<p>[[Beta]]</p>' }],
    ];
    for (const [name, id, patch] of edits) {
      notes = notes.map((n) => (n.id === id ? { ...n, ...patch } : n));
      const open = notes[0];
      expect([name, memo.of(notes, open)]).toEqual([name, backlinksOf(notes, open)]);
    }
    const open = notes[0];
    const typed = notes.map((n, i) => (i === 0 ? { ...n, body: '<p>more</p>' } : n));
    expect(memo.of(typed, typed[0])).toBe(memo.of(notes, open));
  });
});

describe('out-links', () => {
  it('lists each exact title once, in order of first appearance, keeping titles that differ in case', () => {
    expect(outLinksOf('<p>[[B]] [[a]] [[B]]</p><p>[[A]] [[ a ]]</p>')).toEqual(['B', 'a', 'A']);
    expect(outLinksOf('<p>[[]] none</p>')).toEqual([]);
    expect(outLinksOf('<p>[[Foo</p><p>Bar]]</p>')).toEqual([]);
  });
});

describe('link picker hits', () => {
  const notes = [
    note('open', { title: 'Open note' }),
    note('gone', { title: 'Gone', deleted: true }),
    note('blank', { title: '  ' }),
    note('locked', { title: 'Locked', locked: true }),
    note('arch', { title: 'Archived', archived: true }),
    ...['n1', 'n2', 'n3', 'n4', 'n5', 'n6'].map((id) => note(id, { title: `Note ${id}` })),
  ];
  const domains = [1, 2, 3, 4, 5, 6].map((id) => domain(id, { name: `note${id}.com` }));

  it('with an empty query: the first 6 titled notes (never the open or a deleted one) and 5 domains', () => {
    const hits = linkPickerHits(notes, domains, 'open', '');
    expect(hits.notes.map((n) => n.id)).toEqual(['locked', 'arch', 'n1', 'n2', 'n3', 'n4']);
    expect(hits.domains.map((d) => d.id)).toEqual([1, 2, 3, 4, 5]);
  });

  it('matches the trimmed query in lower case and picks the first note, else the first domain', () => {
    const hits = linkPickerHits(notes, domains, 'open', '  NOTE N5 ');
    expect(hits.notes.map((n) => n.id)).toEqual(['n5']);
    expect(firstPick(hits)).toBe('Note n5');
    const domainOnly = linkPickerHits(notes, domains, 'open', 'note3.');
    expect(firstPick(domainOnly)).toBe('note3.com');
    expect(firstPick(linkPickerHits(notes, domains, 'open', 'zzz'))).toBeNull();
  });
});

describe('the space the picker puts before a link', () => {
  it.each([
    ['the start of a block', '', '[[Alpha]]'],
    ['a blank', ' ', '[[Alpha]]'],
    ['a no-break space', '\u00a0', '[[Alpha]]'],
    ['a tab', '\t', '[[Alpha]]'],
    ['a line break', '\n', '[[Alpha]]'],
    ['a letter', 'a', ' [[Alpha]]'],
    ['a full stop', '.', ' [[Alpha]]'],
    ['a closing link', ']', ' [[Alpha]]'],
    ['an image or a formula', '\ufffc', ' [[Alpha]]'],
  ])('after %s', (_name, before, expected) => {
    expect(pickedLinkText(before, 'Alpha')).toBe(expected);
  });
});
