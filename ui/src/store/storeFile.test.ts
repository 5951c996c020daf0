import { describe, expect, it } from 'vitest';
import { loadStoredData } from './persistence';
import { exportText, importedState, readExport, restoredState, StoreFileWriter } from './storeFile';
import { domain, folder, note, storeState } from './testFixtures';
import type { CollectionName, StoreData } from './types';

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
