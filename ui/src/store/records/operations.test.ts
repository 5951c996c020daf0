import { describe, expect, it } from 'vitest';
import { addBookmark, updateBookmark } from './bookmarkOperations';
import { addDomain, deleteDomain, updateDomain } from './domainOperations';
import { addFinance, deleteFinance } from './financeOperations';
import { addFolder, deleteFolder, moveFolder, renameFolder } from './folderOperations';
import { importData } from './importOperations';
import { dataOf, parseStoreObject, readStoreObject } from '../saving/storeFile';
import { addNote, deleteNote, deleteNotes, duplicateNote, emptyTrash, mergeNotes, moveNoteToFolder, moveNotesToFolder, purgeNote, reorderNote, restoreNote, toggleArchive, togglePin, updateNote } from './noteOperations';
import { addVault } from './vaultOperations';
import { closeTab, openNote, openNoteByTitle } from './viewOperations';
import { addWork, deleteWork } from './workOperations';
import { domain, folder, note, storeState } from './testFixtures';
import { archiveView, trashView, type Folder, type Note, type StoreState } from '../types';

const ids = (s: StoreState) => s.notes.map((n) => n.id);

describe('tabs', () => {
  const three = storeState({
    notes: [note('a'), note('b'), note('c')],
    tabs: ['a', 'b', 'c'],
  });

  it.each([
    ['the middle active tab selects its left neighbour', 'b', 'b', ['a', 'c'], 'a'],
    ['the first active tab selects the new first tab', 'a', 'a', ['b', 'c'], 'b'],
    ['an inactive tab keeps the active note', 'a', 'c', ['a', 'b'], 'a'],
    ['an active id outside the tabs selects the first tab', 'x', 'x', ['a', 'b', 'c'], 'a'],
  ])('closing %s', (_name, active, closed, tabs, next) => {
    const s = closeTab({ ...three, activeNoteId: active }, closed);
    expect(s.tabs).toEqual(tabs);
    expect(s.activeNoteId).toBe(next);
  });

  it('closing the only tab leaves no active note', () => {
    const s = closeTab(storeState({ tabs: ['a'], activeNoteId: 'a' }), 'a');
    expect([s.tabs, s.activeNoteId]).toEqual([[], null]);
  });

  it('opens a note once in the tabs and switches to the notes screen', () => {
    let s = openNote(storeState({ screen: 'crm', tabs: ['a'] }), 'b');
    s = openNote(s, 'b');
    expect([s.tabs, s.activeNoteId, s.screen]).toEqual([['a', 'b'], 'b', 'notes']);
  });
});

describe('openNoteByTitle', () => {
  const s = storeState({
    screen: 'finance',
    notes: [note('gone', { title: 'Plan', deleted: true }), note('n1', { title: 'Proje Notu' })],
    domains: [domain(1, { name: 'Plan' })],
  });

  it('finds the note whose title differs only in case', () => {
    const next = openNoteByTitle(s, 'PROJE NOTU');
    expect([next.activeNoteId, next.screen, next.tabs]).toEqual(['n1', 'notes', ['n1']]);
  });

  it('falls back to the domain names when only a deleted note matches', () => {
    const next = openNoteByTitle(s, 'plan');
    expect([next.screen, next.activeNoteId]).toEqual(['crm', null]);
  });

  it('changes nothing when neither matches', () => {
    expect(openNoteByTitle(s, 'yok')).toBe(s);
  });
});

describe('notes', () => {
  it.each([
    [null, null],
    ['f1', 'f1'],
    [trashView, null],
    [archiveView, null],
  ])('addNote in view %s puts the note in folder %s, first, active and in a new last tab', (view, folderId) => {
    const s = addNote(storeState({ notes: [note('old')], tabs: ['old'], activeFolderId: view, screen: 'crm' }), 5);
    const created = s.notes[0];
    expect(created).toMatchObject({ title: '', body: '', folderId, updated: 5, pinned: false, deleted: false });
    expect(created.id).toMatch(/^n-[0-9a-z]{1,7}$/);
    expect([s.activeNoteId, s.tabs, s.screen]).toEqual([created.id, ['old', created.id], 'notes']);
  });

  it('updateNote lays the patch over the note and stamps the time, replacing the record', () => {
    const before = storeState({ notes: [note('a'), note('b')] });
    const s = updateNote(before, 'a', { title: 'Yeni', updated: 1 }, 99);
    expect(s.notes[0]).toMatchObject({ title: 'Yeni', updated: 99 });
    expect(s.notes[0]).not.toBe(before.notes[0]);
    expect(s.notes[1]).toBe(before.notes[1]);
    expect(before.notes[0].title).toBe('a');
  });

  it('duplicates directly after the note, unpinned, with the copy title, without opening it', () => {
    const src = note('a', { title: '', pinned: true, tags: ['x'], ext: 2, deleted: true, deletedAt: 7 });
    const s = duplicateNote(storeState({ notes: [src, note('b')], tabs: ['a'], activeNoteId: 'a' }), 'a', 50);
    expect(s.notes[1]).toMatchObject({ title: 'Başlıksız (kopya)', pinned: false, updated: 50, tags: ['x'], ext: 2, deletedAt: 7 });
    expect(s.notes[1].id).not.toBe('a');
    expect([s.notes.length, s.notes[2].id, s.tabs, s.activeNoteId]).toEqual([3, 'b', ['a'], 'a']);
  });

  it.each([
    ['c', 'a', ['c', 'a', 'b']],
    ['a', 'c', ['b', 'a', 'c']],
    ['a', 'a', ['a', 'b', 'c']],
    ['a', 'x', ['a', 'b', 'c']],
  ])('reorderNote %s before %s', (id, before, order) => {
    const s = reorderNote(storeState({ notes: [note('a'), note('b'), note('c')] }), id, before);
    expect(ids(s)).toEqual(order);
  });

  it('archiving or unarchiving closes the tab and clears the active note; pinning and moving keep updated', () => {
    const start = storeState({ notes: [note('a', { archived: true }), note('b')], tabs: ['a', 'b'], activeNoteId: 'a' });
    const s = toggleArchive(start, 'a');
    expect([s.notes[0].archived, s.tabs, s.activeNoteId]).toEqual([false, ['b'], null]);
    const moved = moveNotesToFolder(togglePin(s, 'b'), ['a', 'b'], 'f1');
    expect(moved.notes.map((n) => [n.folderId, n.pinned, n.updated])).toEqual([['f1', false, 1000], ['f1', true, 1000]]);
  });

  it('trash, restore, purge and empty the trash', () => {
    let s = storeState({ notes: [note('a'), note('b'), note('c')], tabs: ['a', 'b', 'c'], activeNoteId: 'b' });
    s = deleteNotes(s, ['a', 'b'], 77);
    expect(s.notes.slice(0, 2).map((n) => [n.deleted, n.deletedAt])).toEqual([[true, 77], [true, 77]]);
    expect([s.tabs, s.activeNoteId]).toEqual([['c'], null]);
    s = restoreNote(s, 'a');
    expect([s.notes[0].deleted, s.notes[0].deletedAt, s.tabs]).toEqual([false, null, ['c']]);
    s = emptyTrash(s);
    expect(ids(s)).toEqual(['a', 'c']);
    expect(emptyTrash(s)).toBe(s);
    s = purgeNote({ ...s, activeNoteId: 'c' }, 'c');
    expect([ids(s), s.tabs, s.activeNoteId]).toEqual([['a'], [], null]);
  });

  it('operations that match nothing return the same state, so nothing is saved', () => {
    const s = storeState({ notes: [note('a')], folders: [folder('f')], domains: [domain(1)] });
    const noOps = [
      updateNote(s, 'x', { title: 't' }, 1),
      togglePin(s, 'x'),
      toggleArchive(s, 'x'),
      deleteNote(s, 'x', 1),
      restoreNote(s, 'a'),
      purgeNote(s, 'x'),
      duplicateNote(s, 'x', 1),
      moveNoteToFolder(s, 'a', null),
      renameFolder(s, 'f', '   '),
      updateDomain(s, 9, { name: 'x' }),
      deleteFinance(s, 'x'),
      mergeNotes(s, {}, 1),
    ];
    for (const result of noOps) expect(result).toBe(s);
  });
});

describe('folders', () => {
  // a ─ b ─ c, and d at the top level
  const tree = storeState({ folders: [folder('a'), folder('b', 'a'), folder('c', 'b'), folder('d')] });
  const parentOf = (s: StoreState, id: string) => s.folders.find((f) => f.id === id)?.parentId;

  it.each([
    ['under its own grandchild', 'a', 'c', 'a', null],
    ['under itself', 'a', 'a', 'a', null],
    ['to the top level', 'c', null, 'c', null],
    ['under another folder', 'a', 'd', 'a', 'd'],
  ])('moveFolder %s', (_name, id, parent, checked, expected) => {
    expect(parentOf(moveFolder(tree, id, parent), checked)).toBe(expected);
  });

  it('moveFolder stops its upward walk on cyclic data', () => {
    const cyclic = storeState({ folders: [folder('x', 'y'), folder('y', 'x'), folder('z')] });
    expect(parentOf(moveFolder(cyclic, 'z', 'x'), 'z')).toBe('x');
    expect(moveFolder(cyclic, 'x', 'y')).toBe(cyclic);
  });

  it('deleteFolder lifts its subfolders, frees its notes and resets the selected folder', () => {
    const s = deleteFolder(
      storeState({
        folders: [folder('top'), folder('mid', 'top'), folder('s1', 'mid'), folder('s2', 'mid')],
        notes: [note('n1', { folderId: 'mid' }), note('n2', { folderId: 'mid' }), note('n3', { folderId: 'mid' })],
        activeFolderId: 'mid',
      }),
      'mid',
    );
    expect(s.folders.map((f) => [f.id, f.parentId])).toEqual([['top', null], ['s1', 'top'], ['s2', 'top']]);
    expect(s.notes.map((n) => [n.folderId, n.updated])).toEqual([[null, 1000], [null, 1000], [null, 1000]]);
    expect(s.activeFolderId).toBeNull();
  });

  it('deleteFolder of a folder stored without a parent lifts its subfolders to the top level', () => {
    const s = deleteFolder(storeState({ folders: [{ id: 'old' } as Folder, folder('sub', 'old')] }), 'old');
    expect(s.folders).toEqual([{ id: 'sub', name: 'sub', parentId: null }]);
  });

  it('adds at the end and renames with a trimmed name', () => {
    let s = addFolder(tree, 'Yeni', 'a');
    expect(s.folders[4]).toMatchObject({ name: 'Yeni', parentId: 'a' });
    expect(s.folders[4].id).toMatch(/^f-/);
    s = renameFolder(s, 'd', '  Arşiv ');
    expect(s.folders[3].name).toBe('Arşiv');
  });
});

describe('mergeNotes', () => {
  const base = storeState({
    folders: [folder('f1')],
    notes: [
      note('open', { body: '<p>a</p>', ext: 1, archived: true }),
      note('locked', { body: 'L', locked: true }),
      note('trashed', { body: 'T', deleted: true }),
    ],
    tabs: ['open'],
    activeNoteId: 'open',
  });

  it('appends, then transforms, and raises ext once; locked and deleted notes stay as they were', () => {
    const s = mergeNotes(
      base,
      {
        notes: [note('new1'), note('new2')],
        appends: { open: '<p>b</p>', locked: 'x', missing: 'y' },
        transforms: { open: (b) => b.toUpperCase(), trashed: () => 'changed' },
        failed: ['bad.md'],
      },
      500,
    );
    expect(ids(s)).toEqual(['new1', 'new2', 'open', 'locked', 'trashed']);
    expect(s.notes[2]).toMatchObject({ body: '<P>A</P><P>B</P>', ext: 2, updated: 500 });
    expect(s.notes[3]).toBe(base.notes[1]);
    expect(s.notes[4]).toBe(base.notes[2]);
    expect([s.tabs, s.activeNoteId]).toEqual([['open'], 'open']);
  });

  it('an append of "" changes nothing', () => {
    expect(mergeNotes(base, { appends: { open: '' } }, 500)).toBe(base);
  });

  it('appends to a note stored without a body (absent or null) as to an empty one', () => {
    const stored = storeState({ notes: [{ id: 'bare' } as Note, { id: 'nul', body: null } as unknown as Note] });
    const s = mergeNotes(stored, { appends: { bare: '<p>x</p>', nul: '' } }, 500);
    expect(s.notes).toEqual([{ id: 'bare', body: '<p>x</p>', updated: 500, ext: 1 }, stored.notes[1]]);
  });

  it('adds only new folders and leaves the notes untouched', () => {
    const s = mergeNotes(base, { folders: [folder('f1'), folder('f2'), folder('f2')] }, 500);
    expect(s.folders.map((f) => f.id)).toEqual(['f1', 'f2']);
    expect(s.notes).toBe(base.notes);
  });
});

describe('other collections', () => {
  it.each([
    [[3, 7], 8],
    [[], 1],
    [['9', 2, Number.NaN], 3],
    // No room above the highest id: the lowest free number.
    [[9007199254740991], 1],
    [[9007199254740991, 1, 2, 4], 3],
    [[9007199254740992, 1.5, -3, 5], 6],
  ])('addDomain after ids %j takes id %i, last member, appended', (existing, expected) => {
    const domains = existing.map((id) => domain(id as number));
    const s = addDomain(storeState({ domains }), { ...domain(0, { name: 'yeni.com' }), id: 42 });
    const added = s.domains[s.domains.length - 1];
    expect(added.id).toBe(expected);
    expect(Object.keys(added).at(-1)).toBe('id');
    expect(Object.keys(added).slice(0, 2)).toEqual(['name', 'registrar']);
    expect(added.name).toBe('yeni.com');
  });

  it('puts finance, bookmark and vault entries first with their prefix; work entries last', () => {
    let s = storeState({
      finance: [{ id: 'f-old', kind: 'income', amount: 1, currency: 'TRY', category: '', note: '', client: '', date: '2026-01-01' }],
      work: [{ id: 'w-old', date: '2026-01-01', start: 1, seconds: 5, note: '' }],
    });
    s = addFinance(s, { ...s.finance[0], id: 'given' } as never);
    s = addBookmark(s, { title: 't', url: 'u', group: 'Genel', note: '' });
    s = addVault(s, { title: 't', username: 'u', password: 'p', url: '', note: '' });
    s = addWork(s, { date: '2026-01-02', start: 2, seconds: 9, note: 'x' });
    expect(s.finance.map((e) => e.id)).toEqual([expect.stringMatching(/^f-(?!old)/), 'f-old']);
    expect(s.bookmarks[0].id).toMatch(/^b-/);
    expect(s.vault[0].id).toMatch(/^v-/);
    expect(s.work.map((e) => e.id)).toEqual(['w-old', expect.stringMatching(/^w-/)]);
    s = updateBookmark(s, s.bookmarks[0].id, { group: 'İş' });
    expect(s.bookmarks[0].group).toBe('İş');
    expect(deleteWork(s, 'w-old').work).toHaveLength(1);
  });
});

describe('importData', () => {
  const current = storeState({
    notes: [note('keep')],
    domains: [domain(1)],
    work: [{ id: 'w-1', date: '2026-01-01', start: 1, seconds: 5, note: '' }],
    folders: [folder('f')],
    tabs: ['keep'],
    activeNoteId: 'keep',
    screen: 'finance',
    activeFolderId: 'f',
  });

  it('replaces notes with a fresh view, empties what is missing and keeps domains when absent', () => {
    const s = importData(current, { notes: [note('arch', { archived: true }), note('n2')] });
    expect([ids(s), s.activeNoteId, s.tabs]).toEqual([['arch', 'n2'], 'n2', ['n2']]);
    expect([s.domains, s.work, s.folders, s.screen, s.activeFolderId]).toEqual([current.domains, [], [], 'finance', 'f']);
  });

  it('keeps notes and view when notes is not an array, and drops entries that are not objects', () => {
    const s = importData(current, { notes: 'x', domains: [domain(2), null, 3, 'y', [1]], bookmarks: [null] });
    expect([ids(s), s.tabs]).toEqual([['keep'], ['keep']]);
    expect(s.domains.map((d) => d.id)).toEqual([2]);
    expect(s.bookmarks).toEqual([]);
  });

  it('gives odd domain ids free numbers that stay unique through a delete, a restart and an add', () => {
    const restored = [9007199254740991, null, 'x', 0, 9007199254740992, 1.5, -2, 9007199254740991].map((id, i) => ({
      ...domain(0, { name: `d${i}.com` }),
      id,
    }));
    let s = importData(current, { notes: [note('n')], domains: restored });
    const unique = (state: StoreState) => new Set(state.domains.map((d) => d.id)).size === state.domains.length;
    expect(s.domains).toHaveLength(8);
    expect(s.domains[0].id).toBe(9007199254740991);
    expect(s.domains.every((d) => Number.isSafeInteger(d.id) && d.id > 0)).toBe(true);
    expect(unique(s)).toBe(true);
    const gone = s.domains[2];
    s = deleteDomain(s, gone.id);
    expect(s.domains.map((d) => d.name)).toEqual(['d0.com', 'd1.com', 'd3.com', 'd4.com', 'd5.com', 'd6.com', 'd7.com']);
    // A restart reads the stored text again: the ids it was given are kept.
    const again = readStoreObject(parseStoreObject(JSON.stringify(dataOf(s)))!)!;
    expect(again.domains.map((d) => d.id)).toEqual(s.domains.map((d) => d.id));
    s = addDomain({ ...s, domains: again.domains }, domain(0, { name: 'yeni.com' }));
    expect(unique(s)).toBe(true);
    expect(s.domains).toHaveLength(8);
  });

  it('reads every imported member through its type, keeping null and absent members as they are', () => {
    const s = importData(current, { notes: [{ id: 'n-1', title: null, tags: null }], work: [{ id: 'w', seconds: '9' }] });
    expect(s.notes[0]).toEqual({ id: 'n-1', title: null, tags: null });
    expect(s.work[0]).toEqual({ id: 'w', seconds: 0 });
  });
});
