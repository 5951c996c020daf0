import { describe, expect, it } from 'vitest';
import type { Bookmark } from '../store/types';
import { hostOf } from '../frame/hostOf';
import { bookmarkDefaults, bookmarkRecord, displayTitle, listBookmarks } from './bookmarkList';

const mark = (id: string, fields: Partial<Bookmark>): Bookmark => ({ id, title: '', url: '', group: 'Genel', note: '', ...fields });

describe('address rule', () => {
  it.each([
    ['example.com', 'https://example.com'],
    ['  example.com/panel  ', 'https://example.com/panel'],
    ['HTTP://Example.com', 'HTTP://Example.com'],
    ['https://a.test/x?y=1', 'https://a.test/x?y=1'],
    ['ftp://files.test', 'https://ftp://files.test'],
  ])('%j is saved as %j', (typed, saved) => {
    expect(bookmarkRecord({ ...bookmarkDefaults, url: typed })?.url).toBe(saved);
  });

  it('saves nothing without an address', () => {
    expect(bookmarkRecord({ ...bookmarkDefaults, url: '   ', title: 'Panel' })).toBeNull();
  });

  it.each([
    ['  Web  ', 'Web'],
    ['   ', 'Genel'],
    ['', 'Genel'],
  ])('group %j is stored as %j, title and note as typed', (group, stored) => {
    expect(bookmarkRecord({ title: ' T ', url: 'a.test', group, note: ' n ' })).toEqual({
      title: ' T ',
      url: 'https://a.test',
      group: stored,
      note: ' n ',
    });
  });
});

describe('hostOf and display title', () => {
  it.each([
    ['https://www.Example.com/path', 'example.com'],
    ['www.www.site.test', 'www.site.test'],
    ['HTTP://panel.test:8080/', 'panel.test'],
    ['https://bücher.test', 'xn--bcher-kva.test'],
    ['not an address', 'not an address'],
  ])('%j shows as %j', (url, host) => {
    expect(hostOf(url)).toBe(host);
    expect(displayTitle(mark('b', { url }))).toBe(host);
  });

  it('prefers the title and copes with a bookmark that lacks its fields', () => {
    expect(displayTitle(mark('b', { title: 'Panel', url: 'https://x.test' }))).toBe('Panel');
    expect(displayTitle({ id: 'b' } as Bookmark)).toBe('');
  });
});

describe('listBookmarks', () => {
  const marks = [
    mark('web-b', { title: 'Beta', group: 'Web', url: 'https://beta.test' }),
    mark('genel-z', { title: 'Zeta', url: 'https://zeta.test', note: 'gizli not' }),
    mark('web-a', { url: 'https://www.alpha.test', group: 'Web' }),
    mark('genel-a', { title: 'Alfa', url: 'https://alfa.test' }),
    mark('none', { title: 'Yok', url: 'https://yok.test', group: '' }),
    { id: 'bare' } as Bookmark,
    mark('genel-a2', { title: 'Alfa', url: 'https://alfa2.test' }),
  ];
  const ids = (typed: string) => listBookmarks(marks, typed).map((b) => b.id);

  it('orders by group, an empty one first, then by display title, keeping store order among equals', () => {
    expect(ids('')).toEqual(['bare', 'none', 'genel-a', 'genel-a2', 'genel-z', 'web-a', 'web-b']);
  });

  it.each([
    ['web', ['web-a', 'web-b']],
    ['ALPHA', ['web-a']],
    ['https', ['none', 'genel-a', 'genel-a2', 'genel-z', 'web-a', 'web-b']],
    ['gizli', []],
    [' zeta', []],
  ])('typing %j shows %j', (typed, expected) => {
    expect(ids(typed)).toEqual(expected);
  });
});
