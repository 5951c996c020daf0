import { describe, expect, it } from 'vitest';
import { deleteDomain } from '../records/domainOperations';
import { deleteNote, updateNote } from '../records/noteOperations';
import { loadStoredData } from './persistence';
import { exportText, importedState, readExport, restoredState, StoreFileWriter } from './storeFile';
import { domain, folder, note, storeState } from '../records/testFixtures';
import type { CollectionName, StoreData } from '../types';

// One record in every collection: what a round trip through the file must give back unchanged.
const full: StoreData = {
  notes: [note('n-1', { body: '<p>"a" \\ ş</p>', ext: 2 })],
  folders: [folder('f-1')],
  domains: [domain(3)],
  finance: [{ id: 'f-2', kind: 'expense', amount: 12.5, currency: 'EUR', category: 'Yazılım', note: '', client: 'X', date: '2026-01-02' }],
  bookmarks: [{ id: 'b-1', title: 'Panel', url: 'https://panel.test', group: 'Genel', note: '' }],
  vault: [{ id: 'v-1', title: 'Giriş', username: 'u', password: { ct: 'c', iv: 'i', salt: 's' } as never, url: '', note: '' }],
  work: [{ id: 'w-1', date: '2026-01-02', start: 5, seconds: 60, note: 'iş' }],
};
const names = Object.keys(full) as CollectionName[];
const without = (name: CollectionName) => Object.fromEntries(names.filter((n) => n !== name).map((n) => [n, full[n]]));

describe('the saved file', () => {
  it('writes the seven collections in their order, byte for byte as JSON.stringify, and reads them back', () => {
    const text = new StoreFileWriter().text(storeState(full));
    expect(text).toBe(JSON.stringify(full));
    expect(loadStoredData(text)).toEqual({ kind: 'records', data: full });
    expect(JSON.parse(exportText(full))).toEqual(full);
    expect(exportText(full)).toContain('\n  "folders": [\n    {');
  });

  it.each(names)('a restore and an import of a file with every collection take its %s', (name) => {
    const start = storeState({ notes: [note('welcome')], folders: [folder('own')], domains: [domain(9)] });
    expect(restoredState(start, { ...full })[name]).toEqual(full[name]);
    expect(importedState(start, { ...full })[name]).toEqual(full[name]);
  });

  // What each way of reading does with a file that lacks one collection: the table's rules, one row each.
  it.each<[CollectionName, 'unusable' | 'empty', 'kept' | 'emptied', 'kept' | 'emptied']>([
    ['notes', 'unusable', 'kept', 'kept'],
    // The file's notes replace the welcome note, and its (absent) folders come with them.
    ['folders', 'empty', 'emptied', 'emptied'],
    ['domains', 'unusable', 'kept', 'kept'],
    ['finance', 'empty', 'kept', 'emptied'],
    ['bookmarks', 'empty', 'kept', 'emptied'],
    ['vault', 'empty', 'kept', 'emptied'],
    ['work', 'empty', 'kept', 'emptied'],
  ])('without %s: a stored text is %s, a restore leaves it %s, an import leaves it %s', (name, load, restore, imported) => {
    const file = without(name);
    const stored = loadStoredData(JSON.stringify(file));
    if (load === 'unusable') expect(stored.kind).toBe('unusable');
    else expect(stored).toEqual({ kind: 'records', data: { ...full, [name]: [] } });
    expect(readExport(JSON.stringify(file)) !== null).toBe(load !== 'unusable');

    const own = storeState({ notes: [note('own')], folders: [folder('own')], domains: [domain(9)], work: full.work, finance: full.finance, bookmarks: full.bookmarks, vault: full.vault });
    const mine = own[name];
    expect(restoredState(own, file)[name]).toEqual(restore === 'kept' ? mine : []);
    expect(importedState(own, file)[name]).toEqual(imported === 'kept' ? mine : []);
  });

  it('a restore without notes (or with none) keeps the welcome note and the folders; an import of none empties the notes', () => {
    const own = storeState({ notes: [note('welcome')], folders: [folder('own')] });
    for (const notes of [undefined, []]) {
      const next = restoredState(own, { ...full, notes });
      expect([next.notes.map((n) => n.id), next.folders.map((f) => f.id), next.domains]).toEqual([['welcome'], ['own'], full.domains]);
    }
    const imported = importedState(own, { ...full, notes: [] });
    expect([imported.notes, imported.tabs, imported.activeNoteId, imported.folders]).toEqual([[], [], null, full.folders]);
  });

  it('a restore or import with notes opens the first note that is neither trashed nor archived', () => {
    const own = storeState({ notes: [note('own')], tabs: ['own'], activeNoteId: 'own' });
    const file = { ...full, notes: [note('gone', { deleted: true }), note('kept'), note('later')] };
    for (const next of [restoredState(own, file), importedState(own, file)]) {
      expect([next.activeNoteId, next.tabs]).toEqual(['kept', ['kept']]);
    }
  });
});

// Files edited by hand or written by another program. Every row holds a member of the wrong type too, which the
// restore reads as a start does.
describe('restoring a file made elsewhere', () => {
  const own = storeState({ notes: [note('own')], domains: [domain(1)] });
  const nested = (depth: number) => '['.repeat(depth) + ']'.repeat(depth);
  const fileWith = (name: CollectionName, items: unknown[]) => ({ ...emptyFile(), [name]: items });
  // One note, so that a restore over the first-run content takes the folders too.
  const emptyFile = () => ({ notes: [note('n-x')], folders: [], domains: [], finance: [], bookmarks: [], vault: [], work: [] });

  // Two records sharing an id, the second with a member of the wrong type and the first referred to by id.
  it.each<[CollectionName, Record<string, unknown>, Record<string, unknown>, Record<string, unknown>]>([
    ['notes', { id: 'n-a', title: 'bir', body: '<p>1</p>' }, { id: 'n-a', title: { x: 1 }, body: '<p>2</p>' }, { title: '' }],
    ['folders', { id: 'f-a', name: 'üst', parentId: null }, { id: 'f-a', name: 4, parentId: 'f-a' }, { name: '4' }],
    ['finance', { id: 'f-a', amount: 1, note: 'bir' }, { id: 'f-a', amount: 2, note: ['iki'] }, { note: '' }],
    ['bookmarks', { id: 'b-a', title: 'bir', url: 'https://a.test' }, { id: 'b-a', title: 2, url: 'https://b.test' }, { title: '2' }],
    ['vault', { id: 'v-a', title: 'bir', password: 'x' }, { id: 'v-a', title: null, password: 7 }, { password: '7' }],
    ['work', { id: 'w-a', seconds: 60, note: 'bir' }, { id: 'w-a', seconds: 'çok', note: 'iki' }, { seconds: 0 }],
  ])('%s sharing one id: both are kept, the first keeps the id and the second gets one of its own', (name, first, second, read) => {
    for (const restored of [importedState(own, fileWith(name, [first, second])), restoredState(own, fileWith(name, [first, second]))]) {
      const [a, b] = restored[name] as unknown as Record<string, unknown>[];
      expect(a).toEqual(first);
      expect(b).toEqual({ ...second, ...read, id: b.id });
      expect(b.id).not.toBe(first.id);
      expect(b.id).toMatch(new RegExp(`^${String(first.id)[0]}-[0-9a-z]{1,7}$`));
    }
  });

  it('an edit or a delete of one note of a repeated id leaves the other, and references go to the first', () => {
    const file = {
      ...emptyFile(),
      folders: [folder('f-a'), { id: 'f-a', name: 'ikinci', parentId: null }],
      notes: [note('n-a', { body: '<p>bir</p>', folderId: 'f-a' }), note('n-a', { body: '<p>iki</p>' })],
    };
    for (const restored of [importedState(own, file), restoredState(own, file)]) {
      expect(restored.activeNoteId).toBe('n-a');
      const edited = updateNote(restored, 'n-a', { body: '<p>yeni</p>' }, 5);
      expect(edited.notes.map((n) => n.body)).toEqual(['<p>yeni</p>', '<p>iki</p>']);
      expect(deleteNote(edited, restored.notes[1].id, 5).notes.map((n) => n.deleted)).toEqual([false, true]);
      expect(restored.folders.find((f) => f.id === restored.notes[0].folderId)?.name).toBe('f-a');
    }
  });

  it('domain ids that are not positive whole numbers, or repeat one, count on from the highest as a new domain does', () => {
    const odd: unknown[] = ['5', 'NaN', 1.5, 0, -1, null, undefined, true, {}, Number.MAX_SAFE_INTEGER + 1, 3];
    const file = { ...emptyFile(), domains: [domain(3), ...odd.map((id, i) => ({ ...domain(0), name: `d${i}.com`, id })), domain(7)] };
    const domains = importedState(own, file).domains;
    expect(domains.map((d) => d.name)).toEqual(['site3.com', ...odd.map((_, i) => `d${i}.com`), 'site7.com']);
    expect(domains.map((d) => d.id)).toEqual([3, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 7]);
    // Ticking or deleting one row reaches that row alone.
    const left = deleteDomain(importedState(own, file), 8).domains;
    expect(left.length).toBe(domains.length - 1);
  });

  it.each<[string, boolean, string]>([
    ['64 levels in an unknown member', true, JSON.stringify({ ...emptyFile(), notes: [{ id: 'n', x: JSON.parse(nested(61)) }] })],
    ['65 levels in an unknown member', false, JSON.stringify({ ...emptyFile(), notes: [{ id: 'n', x: JSON.parse(nested(62)) }] })],
    ['100,000 levels in a note', false, `{"notes":[{"id":"n","x":${nested(100000)}}],"domains":[]}`],
    ['100,000 levels in the domains', false, `{"notes":[],"domains":${nested(100000)}}`],
    ['brackets and an escaped quote inside a text', true, JSON.stringify({ ...emptyFile(), notes: [{ id: 'n', body: '\\"' + '['.repeat(1000) }] })],
  ])('a file with %s is accepted: %s', (_name, accepted, text) => {
    expect(readExport(text) !== null).toBe(accepted);
    expect(loadStoredData(text).kind).toBe(accepted ? 'records' : 'unusable');
  });
});
