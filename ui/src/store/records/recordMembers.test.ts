import { describe, expect, it } from 'vitest';
import { openNoteByTitle } from './viewOperations';
import { readCollection, withCurrencyDefaults } from './recordMembers';
import { domain, note, storeState } from './testFixtures';
import type { CollectionName } from '../types';

const sealed = { ct: 'c', iv: 'i', salt: 's' };

describe('reading stored records', () => {
  // Each row: a collection, a stored record, and the members that read differently; every other member,
  // absent, null or outside its set of values, must come back exactly as stored.
  it.each<[CollectionName, Record<string, unknown>, Record<string, unknown>]>([
    [
      'notes',
      { id: 'n-1', title: 7, tags: ['a', 3, null, 'b'], pinned: 'yes', enc: { ct: 'x' }, reminder: 5, updated: '12', deletedAt: 'dün', ext: 1.5 },
      { title: '7', tags: ['a', 'b'], pinned: false, enc: null, reminder: '5', updated: 0, deletedAt: null, ext: 0 },
    ],
    ['notes', { id: 'n-2', title: null, body: null, tags: null, enc: sealed, folderId: null, updated: null }, {}],
    ['folders', { id: 7, parentId: 3 }, { id: '7', parentId: '3' }],
    ['folders', { id: 'f-1', name: null, parentId: null }, {}],
    [
      'domains',
      { id: '4', name: 5, domainPrice: '10', domainCurrency: 'GBP', domainOwner: 'baska', hostingOwner: 1, mailDate: 20260101 },
      // An id that is not a positive whole number is replaced, as a new domain's would be.
      { id: 1, name: '5', domainPrice: 0, hostingOwner: 'yok', mailDate: '20260101' },
    ],
    ['domains', { id: 2, name: 'a.com', registrar: null, nameservers: null, ip: null, panelUrl: null, mailCurrency: null }, {}],
    ['domains', { id: 3, name: 'b.com', domainOwner: [], mailCurrency: false, panelUrl: {} }, { domainOwner: 'bizde', mailCurrency: 'USD', panelUrl: null }],
    ['finance', { id: 'f-1', kind: 'gift', amount: '5', currency: 'GBP', date: null, note: null }, { amount: 0 }],
    ['finance', { id: 'f-2', kind: 3, currency: true, amount: 12.5 }, { kind: 'income', currency: 'TRY' }],
    ['bookmarks', { id: 'b-1', title: ['x'], url: 3, group: null }, { title: '', url: '3' }],
    ['vault', { id: 'v-1', password: 42, username: false, note: null }, { password: '42', username: '' }],
    ['vault', { id: 'v-2', password: sealed }, {}],
    ['work', { id: 'w-1', date: {}, start: '1', seconds: null }, { date: '', start: 0 }],
  ])('%s: %j', (name, record, changed) => {
    const stored = { ...record, extra: { kept: true } };
    const [read] = readCollection(name, [stored])!;
    expect(read).toEqual({ ...stored, ...changed });
    expect(read === (stored as unknown)).toBe(Object.keys(changed).length === 0);
  });

  it('adds no member a record lacks', () => {
    const [read] = readCollection('domains', [{ id: 1, name: 'import.com', domainDate: null }])!;
    expect(Object.keys(read)).toEqual(['id', 'name', 'domainDate']);
  });

  it('keeps sound records and arrays as they are', () => {
    const sound = [note('a'), note('b', { deletedAt: 5, ext: 2 })];
    expect(readCollection('notes', sound)).toBe(sound);
    const domains = [domain(1)];
    expect(readCollection('domains', domains)).toBe(domains);
  });

  it('drops entries that are not records and gives null for a value that is not an array', () => {
    expect(readCollection('work', [null, 3, 'x', [], { id: 'w' }])).toEqual([{ id: 'w' }]);
    expect(readCollection('notes', { 0: note('a') })).toBeNull();
  });

  it('gives readers of a restored note without a title nothing to trip over', () => {
    const notes = readCollection('notes', [{ id: 'n-1' }, { id: 'n-0', title: null }, { id: 'n-2', title: 'Plan' }])!;
    const state = storeState({ notes, domains: readCollection('domains', [{ id: 1 }])! });
    expect(openNoteByTitle(state, 'plan').activeNoteId).toBe('n-2');
    expect(openNoteByTitle(state, 'nothing')).toBe(state);
  });
});

describe('currency defaults of domains read from local storage', () => {
  it('fills an absent or null currency with USD and keeps one outside the three', () => {
    const stored = [
      { id: 1, name: 'a.com', domainCurrency: 'GBP', mailCurrency: null },
      { id: 2, name: 'b.com', domainCurrency: 'EUR', hostingCurrency: 'TRY', mailCurrency: 'USD' },
    ] as never[];
    const [filled, sound] = withCurrencyDefaults(stored);
    expect(filled).toEqual({ id: 1, name: 'a.com', domainCurrency: 'GBP', mailCurrency: 'USD', hostingCurrency: 'USD' });
    expect(sound).toBe(stored[1]);
    const complete = [domain(1)];
    expect(withCurrencyDefaults(complete)).toBe(complete);
  });
});
