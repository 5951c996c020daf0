import { describe, expect, it } from 'vitest';
import * as ops from './operations';
import { readCollection } from './recordMembers';
import { domain, note, storeState } from './testFixtures';
import type { CollectionName } from './types';

const sealed = { ct: 'c', iv: 'i', salt: 's' };

describe('reading stored records through their types', () => {
  // Each row: a collection, a stored record with missing and wrong-typed members, and what those members read as.
  it.each<[CollectionName, Record<string, unknown>, Record<string, unknown>]>([
    [
      'notes',
      { id: 'n-1', title: 7, tags: ['a', 3, null, 'b'], pinned: 'yes', enc: { ct: 'x' }, reminder: 5, updated: '12', deletedAt: 'dün', ext: 1.5 },
      { title: '7', body: '', tags: ['a', 'b'], pinned: false, locked: false, enc: null, deleted: false, archived: false, reminder: null, color: null, folderId: null, updated: 0, deletedAt: null, ext: 0 },
    ],
    ['notes', { id: 'n-2', title: 'T', tags: 'x', enc: sealed, folderId: 'f-1' }, { tags: [], enc: sealed, folderId: 'f-1' }],
    ['folders', { id: true, parentId: 3 }, { id: '', name: '', parentId: null }],
    [
      'domains',
      { id: '4', name: null, domainPrice: '10', domainCurrency: 'GBP', hostingOwner: 1, mailDate: 20260101 },
      { id: 0, name: '', registrar: null, domainPrice: 0, domainCurrency: 'USD', hostingCurrency: 'USD', hostingOwner: 'yok', mailDate: null, panelUrl: '' },
    ],
    [
      'finance',
      { id: 'f-1', kind: 'gift', amount: '5', currency: null, date: null },
      { kind: 'income', amount: 0, currency: 'TRY', category: '', note: '', client: '', date: '' },
    ],
    ['bookmarks', { id: 'b-1', title: ['x'], url: 3 }, { title: '', url: '3', group: '', note: '' }],
    ['vault', { id: 'v-1', password: 42, username: false }, { password: '42', username: '', title: '' }],
    ['vault', { id: 'v-2', password: sealed }, { password: sealed }],
    ['work', { id: 'w-1', date: {}, start: '1', seconds: null }, { date: '', start: 0, seconds: 0, note: '' }],
  ])('%s: %j', (name, record, expected) => {
    const [read] = readCollection(name, [{ ...record, extra: { kept: true } }])!;
    expect(read).toMatchObject({ ...expected, extra: { kept: true } });
  });

  it('leaves absent optional note members absent and keeps sound records and arrays as they are', () => {
    const sound = [note('a'), note('b', { deletedAt: 5, ext: 2 })];
    expect(readCollection('notes', sound)).toBe(sound);
    const [read] = readCollection('notes', [{ id: 'n-x' }])!;
    expect(Object.keys(read)).not.toContain('deletedAt');
    expect(Object.keys(read)).not.toContain('ext');
    const domains = [domain(1)];
    expect(readCollection('domains', domains)).toBe(domains);
  });

  it('drops entries that are not records and gives null for a value that is not an array', () => {
    expect(readCollection('work', [null, 3, 'x', [], { id: 'w' }])).toEqual([{ id: 'w', date: '', start: 0, seconds: 0, note: '' }]);
    expect(readCollection('notes', { 0: note('a') })).toBeNull();
  });

  it('gives readers of a restored note without a title nothing to trip over', () => {
    const notes = readCollection('notes', [{ id: 'n-1' }, { id: 'n-2', title: 'Plan' }])!;
    const state = storeState({ notes, domains: readCollection('domains', [{ id: 1 }])! });
    expect(ops.openNoteByTitle(state, 'plan').activeNoteId).toBe('n-2');
    expect(ops.openNoteByTitle(state, 'nothing')).toBe(state);
  });
});
