import { describe, expect, it } from 'vitest';
import { domain, note } from '../../store/records/testFixtures';
import type { Note } from '../../store/types';
import { searchEverything } from './searchEverything';

const search = (notes: Note[], typed: string, domains = [domain(1, { name: 'acme.com' })]) =>
  searchEverything(notes, domains, typed, 'Başlıksız');

describe('global search matching', () => {
  const notes = [
    note('n-locked', { title: 'Kasa planı', locked: true, body: '<p>kasa secret body</p>' }),
    note('n-trash', { title: 'Kasa çöp', deleted: true }),
    note('n-archive', { title: 'Kasa arşiv', archived: true }),
    note('n-title', { title: 'Kasa sadece başlık', body: '<p>başka bir şey</p>' }),
    note('n-both', { title: 'Kasa', body: '<p>Birinci</p><p>kasa ikinci paragraf</p>' }),
    note('n-untitled', { title: '', body: '<p>başlıksız ama kasa içerir</p>' }),
  ];

  it('finds locked notes by title only, never trashed or archived notes, and cuts excerpts from the text', () => {
    expect(search(notes, '  KASA ').notes).toEqual([
      { id: 'n-locked', title: 'Kasa planı', snip: '' },
      { id: 'n-title', title: 'Kasa sadece başlık', snip: '' },
      { id: 'n-both', title: 'Kasa', snip: 'Birinci\nkasa ikinci paragraf' },
      { id: 'n-untitled', title: 'Başlıksız', snip: 'başlıksız ama kasa içerir' },
    ]);
    expect(search(notes, 'secret').notes).toEqual([]);
  });

  it.each([
    ['   ', 0, 0],
    ['birincikasa', 0, 0], // the words of two paragraphs do not join
    ['acme', 0, 1],
    ['istanbul', 0, 0], // İ lower-cases to i with a combining dot
    ['ılık', 0, 0], // I lower-cases to the dotted i
  ])('%j gives %i notes and %i domains', (typed, noteCount, domainCount) => {
    const extra = [note('n-ist', { title: 'İstanbul' }), note('n-ilik', { title: 'ILIK' })];
    const results = search([...notes, ...extra], typed);
    expect([results.notes.length, results.domains.length]).toEqual([noteCount, domainCount]);
  });

  it('keeps the first 8 notes and the first 5 domains in store order', () => {
    const many = Array.from({ length: 20 }, (_, i) => note(`n-${i}`, { title: `match ${i}` }));
    const domains = Array.from({ length: 9 }, (_, i) => domain(i + 1, { name: `match${i}.com` }));
    const results = search(many, 'match', domains);
    expect(results.notes.map((h) => h.id)).toEqual(many.slice(0, 8).map((n) => n.id));
    expect(results.domains.map((d) => d.id)).toEqual([1, 2, 3, 4, 5]);
  });

  it('treats members a restored file lacks or holds as other types without failing', () => {
    const odd = [{ id: 'n-odd', title: 42, body: null, deleted: false, archived: false } as unknown as Note];
    const domains = [{ id: 9 } as never, domain(2, { name: 'x42.com' })];
    const results = search(odd, '42', domains);
    expect(results.notes).toEqual([{ id: 'n-odd', title: '42', snip: '' }]);
    expect(results.domains.map((d) => d.id)).toEqual([2]);
  });
});
