import { describe, expect, test } from 'vitest';
import { expectedShareText, storedDomains } from '../store/records/domainOutputs.fixture';
import { parseStoreObject, readStoreObject } from '../store/saving/storeFile';
import { domain, folder, note } from '../store/records/testFixtures';
import type { Folder } from '../store/types';
import { folderPathKeys, folderPathOf, folderPaths } from './folderPath';
import { prettyText } from './jsonPieces';
import { buildIndex, buildShare, fileText, inboxFormat, indexFolderPaths, isoTime } from './shareFile';
import { titleKey } from './titleKey';
import { SharePieces } from './sharePieces';

const named = (name: string, id: string, parentId: string | null = null): Folder => ({ ...folder(id, parentId), name });
const md = (html: string) => `md(${html})`;

describe('folderPathOf', () => {
  const folders = [
    named('Müşteriler', 'm'),
    named('Acme', 'a', 'm'),
    named('Yetim', 'o', 'gone'),
    named('Bir', 'c1', 'c2'),
    named('İki', 'c2', 'c1'),
    named('', 'e'),
  ];
  test.each([
    ['a nested folder', 'a', 'Müşteriler / Acme'],
    ['a folder whose parent is gone starts at itself', 'o', 'Yetim'],
    ['a cycle ends the walk, each folder once', 'c1', 'İki / Bir'],
    ['a top-level folder with no name', 'e', ''],
    ['no id', null, null],
    ['an id that names no folder', 'x', null],
  ])('%s', (_label, id, path) => {
    expect(folderPathOf(id, folders)).toBe(path);
  });
});

describe('folder paths over one index', () => {
  // Walked in this order, each folder starts from what the walks before it left: a folder below a loop, a loop
  // met from its other side, repeated ids, and names whose keys differ from the names.
  const folders = [
    named('Alt', 't', 'c1'),
    named('Bir', 'c1', 'c2'),
    named('İki', 'c2', 'c1'),
    named('  Çok   Boşluk ', 'w'),
    named('', 'blank', 'w'),
    named(' ', 'space', 'blank'),
    named('ΟΔΟΣ', 's', 'space'),
    named('İSTANBUL', 'i', 's'),
    named('Tek', 'self', 'self'),
    named('İkinci', 'w'),
  ];
  const paths: [string, string][] = [
    ['t', 'İki / Bir / Alt'],
    ['c2', 'Bir / İki'],
    ['c1', 'İki / Bir'],
    ['i', '  Çok   Boşluk  /  /   / ΟΔΟΣ / İSTANBUL'],
    ['space', '  Çok   Boşluk  /  /  '],
    ['self', 'Tek'],
  ];
  test('each path is the names from the top down, whatever order the folders are asked in', () => {
    const pathOf = folderPaths(folders);
    expect(paths.map(([id]) => [id, pathOf(id)])).toEqual(paths);
    expect(paths.map(([id]) => [id, folderPathOf(id, folders)])).toEqual(paths);
  });

  test('the key of each path is the title key of the path text', () => {
    const keyOf = folderPathKeys(folders);
    expect(folders.map((f) => [f.id, keyOf(f.id)])).toEqual(folders.map((f) => [f.id, titleKey(folderPathOf(f.id, folders))]));
  });

  test('the index lists the paths of a 10,000-level chain only up to 1,000 characters', () => {
    const chain = Array.from({ length: 10_000 }, (_, i) => named(`k${i}`, `c${i}`, i === 0 ? null : `c${i - 1}`));
    const listed = indexFolderPaths(chain);
    const pathOf = folderPaths(chain);
    const longest = chain.map((f) => pathOf(f.id) ?? '').filter((p) => p.length <= 1000);
    expect(listed).toEqual([...longest].sort(new Intl.Collator('tr').compare));
    expect(listed.length).toBeGreaterThan(100);
  });
});

describe('buildShare and buildIndex', () => {
  const folders = [named('Projeler', 'p'), named('Acme', 'a', 'm'), named('Müşteriler', 'm'), named('', 'e'), named('çalışma', 'c')];
  const notes = [
    note('old', { title: '  Eski  ', body: '<p>1</p>', updated: 100, folderId: 'a' }),
    note('new', { title: 'Yeni', body: '<p>2</p>', updated: 300, folderId: 'gone' }),
    note('tie', { title: 'Eşit', body: '', updated: 100, folderId: 'p' }),
    note('locked', { title: 'Kilitli', locked: true, updated: 900 }),
    note('trash', { title: 'Çöp', deleted: true, updated: 900 }),
    note('archived', { title: 'Arşiv', archived: true, updated: 900 }),
    note('blank', { title: '   ', updated: 900 }),
  ];
  const domains = [
    domain(1, { name: 'acme.com.tr', registrar: 'R', domainDate: '2026-01-01', mailProvider: null }),
    { ...domain(2), hostingDate: undefined } as unknown as ReturnType<typeof domain>,
  ];

  test('shares unlocked, living notes with a title, newest first, ties in store order', () => {
    const share = buildShare(notes, folders, domains, md);
    expect(share.notlar).toEqual([
      { baslik: 'Yeni', klasor: null, guncellendi: '1970-01-01T00:00:00.300Z', icerik: 'md(<p>2</p>)' },
      { baslik: 'Eski', klasor: 'Müşteriler / Acme', guncellendi: '1970-01-01T00:00:00.100Z', icerik: 'md(<p>1</p>)' },
      { baslik: 'Eşit', klasor: 'Projeler', guncellendi: '1970-01-01T00:00:00.100Z', icerik: 'md()' },
    ]);
    expect(Object.keys(share.domainler[0])).toEqual(['ad', 'kurulus', 'domain_bitis', 'domain_sahibi', 'hosting', 'hosting_bitis', 'mail', 'mail_bitis']);
    expect(share.domainler[0]).toMatchObject({ ad: 'acme.com.tr', kurulus: 'R', domain_bitis: '2026-01-01', mail: null });
    expect('hosting_bitis' in share.domainler[1]).toBe(false);
  });

  test('the index lists folder paths in Turkish order, the same notes in store order, and the inbox', () => {
    const index = buildIndex(notes, folders, '/veri/gelen');
    expect(index.klasorler).toEqual(['çalışma', 'Müşteriler', 'Müşteriler / Acme', 'Projeler']);
    expect(index.notlar).toEqual([
      { baslik: 'Eski', klasor: 'Müşteriler / Acme' },
      { baslik: 'Yeni', klasor: null },
      { baslik: 'Eşit', klasor: 'Projeler' },
    ]);
    expect(index.gelen_kutusu).toEqual({ klasor: '/veri/gelen', bicim: inboxFormat });
  });

  test('nothing shared gives empty lists', () => {
    expect(buildShare([], [], [], md)).toEqual({ notlar: [], domainler: [] });
    expect(fileText('2026-01-01T00:00:00.000Z', buildShare([], [], [], md))).toBe(
      '{\n  "guncelleme": "2026-01-01T00:00:00.000Z",\n  "notlar": [],\n  "domainler": []\n}',
    );
  });

  test.each([
    ['not a number', Number.NaN],
    ['infinite', Number.POSITIVE_INFINITY],
    ['beyond the calendar', 1e20],
    ['a text', '2026'],
  ])('an `updated` that is %s is shared with the epoch date', (_label, updated) => {
    expect(isoTime(updated)).toBe('1970-01-01T00:00:00.000Z');
    const share = buildShare([note('n', { title: 'T', updated: updated as number }), note('m', { title: 'U', updated: 5 })], [], [], md);
    expect(share.notlar.map((n) => n.baslik)).toEqual(['U', 'T']);
  });

  test('the pieces give the very texts JSON.stringify gives, also after changes, and convert only what changed', () => {
    const converted: string[] = [];
    const pieces = new SharePieces((html) => {
      converted.push(html);
      return md(html);
    });
    const check = (n: typeof notes, f: Folder[]) => {
      const share = pieces.share(n, f, domains);
      expect(prettyText('S', share)).toBe(fileText('S', buildShare(n, f, domains, md)));
      const index = pieces.index(n, f, '~/gelen');
      expect(prettyText('S', index)).toBe(fileText('S', buildIndex(n, f, '~/gelen')));
    };
    check(notes, folders);
    expect(converted).toHaveLength(3);
    converted.length = 0;
    const edited = notes.map((n) => (n.id === 'old' ? { ...n, body: '<p>1b</p>', updated: 400 } : n.id === 'tie' ? { ...n, pinned: true } : n));
    check(edited, [...folders.slice(0, 2), named('Firmalar', 'm')]);
    expect(converted).toEqual(['<p>1b</p>']);
  });
});

describe('the share file of domains as other builds left them', () => {
  test('is byte for byte what it was', () => {
    const stored = JSON.stringify({ notes: [], folders: [], domains: storedDomains });
    const domains = readStoreObject(parseStoreObject(stored)!)!.domains;
    expect(prettyText('2026-01-01T00:00:00.000Z', new SharePieces(md).share([], [], domains))).toBe(expectedShareText);
  });
});
