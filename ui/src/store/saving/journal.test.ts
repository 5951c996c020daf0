import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { applyJournal, JournalChanges, journalKey, textTag } from './journal';
import { deleteDomain, updateDomain } from '../records/domainOperations';
import { addFolder } from '../records/folderOperations';
import { importData } from '../records/importOperations';
import { addNote, reorderNote, updateNote } from '../records/noteOperations';
import { backupFileName, journalFileName, storeKey } from './persistence';
import { RecordStore, type RecordStoreOptions } from '../recordStore';
import { domain, folder, note, storeState, storedRecords } from '../records/testFixtures';
import type { StoreData, StoreState } from '../types';

const stored = (data: Partial<StoreData>) =>
  JSON.stringify({ notes: [], folders: [], domains: [], finance: [], bookmarks: [], vault: [], work: [], ...data });
const local = () => localStorage.getItem(storeKey);
const journal = () => localStorage.getItem(journalKey);

let stores: RecordStore[] = [];
function open(options: RecordStoreOptions = { openWhen: (run) => run() }): RecordStore {
  const store = new RecordStore(options);
  stores.push(store);
  store.start();
  return store;
}
const titles = (store: RecordStore) => store.getSnapshot().state.notes.map((n) => n.title);

// The backup file service of the shell, in memory.
function fakeFiles() {
  const files: Record<string, string> = {};
  const invoke = vi.fn(async (cmd: string, args: { path: string; data?: string }) => {
    if (cmd === 'plugin:fs|mkdir') return null;
    if (cmd === 'plugin:fs|write_text_file') {
      files[args.path] = ((args as { append?: boolean }).append ? (files[args.path] ?? '') : '') + (args.data ?? '');
      return null;
    }
    if (cmd === 'plugin:fs|rename') {
      const { oldPath, newPath } = args as unknown as { oldPath: string; newPath: string };
      files[newPath] = files[oldPath];
      delete files[oldPath];
      return null;
    }
    if (cmd === 'plugin:fs|read_text_file') {
      if (!(args.path in files)) throw `cannot read ${args.path}: No such file or directory`;
      return files[args.path];
    }
    throw `unexpected ${cmd}`;
  });
  (globalThis as { __VELORA__?: unknown }).__VELORA__ = { invoke };
  return files;
}

beforeEach(() => {
  vi.useFakeTimers();
  localStorage.clear();
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});

afterEach(() => {
  for (const store of stores) store.stop();
  stores = [];
  vi.restoreAllMocks();
  vi.useRealTimers();
  delete (globalThis as { __VELORA__?: unknown }).__VELORA__;
});

describe('journal entries', () => {
  const base = storeState({ notes: [note('a'), note('b')], domains: [domain(1), domain(2)] });

  it('say replaced records by id and removed ids, and applying one twice gives what applying it once gives', () => {
    const changes = new JournalChanges();
    const after = updateNote(base, 'b', { title: 'B2' }, 5);
    expect(changes.record(base, after)).toBe(true);
    const next = deleteDomain(after, 1);
    expect(changes.record(after, next)).toBe(true);
    const text = changes.text('tag', 1, (r) => JSON.stringify(r));
    const once = applyJournal(base, text, 'tag')!;
    expect([once.notes.map((n) => n.title), once.domains.map((d) => d.id)]).toEqual([['a', 'B2'], [2]]);
    expect(applyJournal(once, text, 'tag')).toEqual(once);
    expect(applyJournal(base, text, 'other tag')).toBeNull();
  });

  it('cannot hold a change that meets a repeated id', () => {
    expect(new JournalChanges().record(base, { ...base, notes: [note('a', { title: 'x' }), note('a')] })).toBe(false);
  });

  // Adds and moves carry the collection's order of ids and only the new or changed records, never the others.
  it.each<[string, (s: StoreState) => StoreState]>([
    ['adds a record', (s) => addNote(s, 5)],
    ['moves a record', (s) => reorderNote(s, 'b', 'a')],
    ['adds one, edits another and removes a third', (s) => deleteDomain(updateNote(addNote(s, 5), 'a', { title: 'A2' }, 6), 2)],
    ['moves one and then removes it', (s) => ({ ...reorderNote(s, 'b', 'a'), notes: [note('a')] })],
  ])('holds a change that %s, in records that grow with the change', (_name, change) => {
    const changes = new JournalChanges();
    const after = change(base);
    const before = base;
    expect(changes.record(before, after)).toBe(true);
    const text = changes.text('tag', 1, (r) => JSON.stringify(r));
    const out = applyJournal(base, text, 'tag')!;
    expect([out.notes.map((n) => [n.id, n.title]), out.domains.map((d) => d.id)]).toEqual([
      after.notes.map((n) => [n.id, n.title]),
      after.domains.map((d) => d.id),
    ]);
    expect(applyJournal(out, text, 'tag')).toEqual(out);
    // The unchanged note 'b' is named by its id only.
    if (after.notes.some((n) => n.id === 'b')) expect(text.split('"id":"b"')).toHaveLength(1);
  });

  it('collects an add and later edits into one entry that a start lays over the full text', () => {
    const changes = new JournalChanges();
    const added = addNote(base, 5);
    changes.record(base, added);
    const newId = added.notes[0].id;
    const edited = updateNote(added, newId, { title: 'yeni' }, 6);
    changes.record(added, edited);
    const gone = { ...edited, notes: edited.notes.filter((n) => n.id !== 'a') };
    changes.record(edited, gone);
    const out = applyJournal(base, changes.text('tag', 1, (r) => JSON.stringify(r)), 'tag')!;
    expect(out.notes.map((n) => [n.id, n.title])).toEqual([[newId, 'yeni'], ['b', 'b']]);
  });

  it('cannot hold a change of many records in place when two of them share an id', () => {
    const held = storeState({ notes: [note('a'), note('b'), note('a', { title: 'twin' }), note('c')] });
    const edited = { ...held, notes: held.notes.map((n) => ({ ...n, body: '<p>x</p>' })) };
    expect(new JournalChanges().record(held, edited)).toBe(false);
  });

  it.each<[string, (s: StoreState) => StoreState]>([
    ['notes', (s) => ({ ...s, notes: [note('a', { title: 'düzenlendi' }), note('a', { title: 'ikinci' })] })],
    ['domains', (s) => ({ ...s, domains: [domain(1), domain(1, { name: 'yeni.com' })] })],
  ])('records no in-place edit of one of two %s sharing an id, which a start would lay over both', (_name, edit) => {
    const shared = storeState({ notes: [note('a'), note('a', { title: 'ikinci' })], domains: [domain(1), domain(1)] });
    expect(new JournalChanges().record(shared, edit(shared))).toBe(false);
  });

  // Entries a start must not take: each stored record stays as it is when its entry does not read as one.
  it.each<[keyof StoreData, Record<string, unknown>]>([
    ['notes', { ...note('a'), title: { html: 'x' } }],
    ['notes', { ...note('a'), tags: 'etiket' }],
    ['folders', { id: 'f-a', name: ['x'], parentId: null }],
    ['domains', { ...domain(1), name: { x: 1 } }],
    ['domains', { ...domain(1), domainPrice: '10' }],
    ['finance', { id: 'f-e', kind: 'income', amount: '5', currency: 'TRY', category: '', note: '', client: '', date: '2026-01-01' }],
    ['bookmarks', { id: 'b-a', title: 'x', url: {}, group: 'Genel', note: '' }],
    ['vault', { id: 'v-a', title: 'x', username: 'u', password: [], url: '', note: '' }],
    ['work', { id: 'w-a', date: '2026-01-01', start: 1, seconds: 'bir', note: '' }],
  ])('skips a %s entry that cannot be read: %j', (name, entry) => {
    const data = {
      ...storeState(),
      notes: [note('a', { title: 'iyi' }), note('b')],
      folders: [folder('f-a')],
      domains: [domain(1), domain(2)],
      finance: [{ id: 'f-e', kind: 'income', amount: 1, currency: 'TRY', category: '', note: '', client: '', date: '2026-01-01' }],
      bookmarks: [{ id: 'b-a', title: 'x', url: 'https://a.test', group: 'Genel', note: '' }],
      vault: [{ id: 'v-a', title: 'x', username: 'u', password: 'p', url: '', note: '' }],
      work: [{ id: 'w-a', date: '2026-01-01', start: 1, seconds: 60, note: '' }],
    } as StoreState;
    const sound = note('b', { title: 'B2' });
    const sets: Partial<Record<keyof StoreData, unknown[]>> = { notes: [sound] };
    sets[name] = [entry, ...(sets[name] ?? [])];
    const changes = Object.fromEntries(Object.entries(sets).map(([n, set]) => [n, { set, removed: [] }]));
    const out = applyJournal(data, JSON.stringify({ base: 't', changes }), 't')!;
    // The stored record of the entry's id comes first in every collection; the sound entry beside it is taken.
    expect(out[name][0]).toEqual(data[name][0]);
    expect(out.notes[1]).toEqual(sound);
  });

  it('ignores a journal nested past the limit', () => {
    const deep = '['.repeat(100000) + ']'.repeat(100000);
    const text = `{"base":"t","changes":{"notes":{"set":[{"id":"a","title":"x","extra":${deep}}],"removed":[]}}}`;
    const data = storeState({ notes: [note('a')] });
    expect(applyJournal(data, text, 't')).toBeNull();
  });

  it('tells the number 1 from the text "1"', () => {
    const state = { ...base, domains: [domain(1)], folders: [{ id: '1', name: 'x', parentId: null }] };
    const changes = new JournalChanges();
    const after = updateDomain(state, 1, { name: 'yeni.com' });
    changes.record(state, after);
    const out = applyJournal(state, changes.text('t', 1, (r) => JSON.stringify(r)), 't')!;
    expect([out.domains[0].name, out.folders[0].name]).toEqual(['yeni.com', 'x']);
  });
});

describe('an entry names each id once', () => {
  const base = () => storeState({ notes: [note('a'), note('b')], domains: [domain(1), { ...domain(2), id: '1' as unknown as number, name: 'text one' }] });
  const entry = (changes: unknown) => JSON.stringify({ base: 'tag', seq: 3, changes });

  it.each<[string, unknown, string[] | null]>([
    ['an order repeating an id is skipped as a damaged line', { notes: { set: [], removed: [], order: ['a', 'b', 'a'] } }, null],
    ['a set repeating an id is skipped too', { notes: { set: [note('a', { title: 'x' }), note('a', { title: 'y' })], removed: [] } }, null],
    ['an order naming each id once is laid over', { notes: { set: [], removed: [], order: ['b', 'a'] } }, ['b', 'a']],
  ])('%s', (_name, changes, notes) => {
    const out = applyJournal(base(), entry(changes), 'tag');
    expect(out === null ? null : out.notes.map((n) => n.id)).toEqual(notes);
  });

  it('the number id 1 and the text id "1" are different records', () => {
    const out = applyJournal(base(), entry({ domains: { set: [{ ...domain(1), name: 'number one' }], removed: [] } }), 'tag')!;
    expect(out.domains.map((d) => [d.id, d.name])).toEqual([
      [1, 'number one'],
      ['1', 'text one'],
    ]);
    const removed = applyJournal(base(), entry({ domains: { set: [], removed: ['1'] } }), 'tag')!;
    expect(removed.domains.map((d) => d.id)).toEqual([1]);
  });
});

describe('writes that grow with the change', () => {
  it('a key press writes the journal only; the full text follows after 2 s without a change', async () => {
    localStorage.setItem(storeKey, stored({ notes: [note('a'), note('b', { body: 'ş'.repeat(50_000) })] }));
    const store = open();
    const full = local();
    const setItem = vi.spyOn(Storage.prototype, 'setItem');
    store.apply((s) => updateNote(s, 'a', { body: '<p>x</p>' }, 1));
    expect(setItem.mock.calls.map(([key, value]) => [key, value.length < 1000])).toEqual([[journalKey, true]]);
    expect(local()).toBe(full);
    expect(storedRecords()!.notes[0].body).toBe('<p>x</p>');
    await vi.advanceTimersByTimeAsync(1999);
    expect(local()).toBe(full);
    await vi.advanceTimersByTimeAsync(1);
    expect(JSON.parse(local()!).notes[0].body).toBe('<p>x</p>');
    expect(journal()).toBeNull();
  });

  // A note with pasted images: each key writes that note, never the whole store.
  it('a large entry stays an entry: the store beside it is not written until the pause', async () => {
    const others = Array.from({ length: 50 }, (_, i) => note(`o${i}`, { body: 'y'.repeat(20_000) }));
    localStorage.setItem(storeKey, stored({ notes: [note('a'), ...others] }));
    const store = open();
    // The start's own full write, in slices.
    await vi.advanceTimersByTimeAsync(50);
    const full = local();
    store.apply((s) => updateNote(s, 'a', { body: 'x'.repeat(300 * 1024) }, 1));
    expect(local()).toBe(full);
    expect(journal()!.length).toBeLessThan(300 * 1024 + 2000);
    expect(storedRecords()!.notes[0].body).toHaveLength(300 * 1024);
  });

  // Every storage call of a run of changes and pauses, and what local storage held after it.
  it('a stop after any step of a write loses nothing, and a start replays the journal twice to the same records', async () => {
    localStorage.setItem(storeKey, stored({ notes: [note('a'), note('b')] }));
    const store = open();
    const snapshots: { storage: Record<string, string>; expected: string[] }[] = [];
    let expected = titles(store);
    const keep = () => snapshots.push({ storage: { ...localStorage }, expected });
    const setItem = Storage.prototype.setItem;
    const removeItem = Storage.prototype.removeItem;
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(function (this: Storage, k: string, v: string) {
      setItem.call(this, k, v);
      keep();
    });
    vi.spyOn(Storage.prototype, 'removeItem').mockImplementation(function (this: Storage, k: string) {
      removeItem.call(this, k);
      keep();
    });
    const change = (id: string, title: string) => {
      // The records expected from a stop right after this change's first write.
      expected = titles(store).map((t, i) => (store.getSnapshot().state.notes[i].id === id ? title : t));
      store.apply((s) => updateNote(s, id, { title }, 1));
    };
    change('a', 'a1');
    change('b', 'b1');
    await vi.advanceTimersByTimeAsync(2000);
    change('a', 'a2');
    store.flush();
    vi.restoreAllMocks();
    expect(snapshots.length).toBeGreaterThanOrEqual(6);

    for (const { storage, expected: want } of snapshots) {
      localStorage.clear();
      for (const [k, v] of Object.entries(storage)) localStorage.setItem(k, v);
      // A start that never opens the records writes nothing: the next start replays the same journal again.
      const first = open({ openWhen: () => {} });
      expect(first.getSnapshot().opening).toBe(true);
      first.stop();
      expect({ ...localStorage }).toEqual(storage);
      expect(titles(open())).toEqual(want);
    }
  });

  it.each<[string, (s: StoreState) => StoreState]>([
    ['adds a record (a full write)', (s) => ({ ...s, notes: [...s.notes, { ...note('c'), size: BigInt(1) } as never] })],
    ['edits one in place (a journal entry)', (s) => updateNote(s, 'b', { size: BigInt(1) } as never, 5)],
  ])('a change whose save throws is taken back, and the store goes on saving: one that %s', (_name, change) => {
    localStorage.setItem(storeKey, stored({ notes: [note('a'), note('b')] }));
    const store = open();
    store.apply((s) => updateNote(s, 'a', { title: 'a1' }, 5));
    expect(() => store.apply(change)).toThrow();
    expect(titles(store)).toEqual(['a1', 'b']);
    store.apply((s) => updateNote(s, 'b', { title: 'b1' }, 5));
    expect([titles(store), store.getSnapshot().saveStatus]).toEqual([['a1', 'b1'], 'saved']);
    expect(storedRecords()!.notes.map((n) => n.title)).toEqual(['a1', 'b1']);
  });

  it('a journal left from an older full text is not laid over a newer one', () => {
    localStorage.setItem(storeKey, stored({ notes: [note('a', { title: 'new' })] }));
    const older = stored({ notes: [note('a', { title: 'old' })] });
    localStorage.setItem(journalKey, JSON.stringify({ base: textTag(older), changes: { notes: { set: [note('a', { title: 'stale' })], removed: [] } } }));
    expect(titles(open())).toEqual(['new']);
  });

  it('a journal refused for room falls back to the full text; when that is refused too, the data folder keeps the change', async () => {
    const files = fakeFiles();
    localStorage.setItem(storeKey, stored({ notes: [note('a')] }));
    const store = open();
    // The start's rewrite of the backup file, which the journal file's lines then name.
    await vi.advanceTimersByTimeAsync(2000);
    const setItem = Storage.prototype.setItem;
    let fullRefused = false;
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(function (this: Storage, k: string, v: string) {
      if (k === journalKey || (k === storeKey && fullRefused)) throw new DOMException('full', 'QuotaExceededError');
      setItem.call(this, k, v);
    });
    store.apply((s) => updateNote(s, 'a', { title: 'full' }, 1));
    expect([JSON.parse(local()!).notes[0].title, store.getSnapshot().saveStatus]).toEqual(['full', 'saved']);

    fullRefused = true;
    store.apply((s) => updateNote(s, 'a', { title: 'file' }, 2));
    await vi.advanceTimersByTimeAsync(0);
    expect(files[journalFileName]).toContain('"title":"file"');
    expect([local(), store.getSnapshot().saveStatus]).toEqual([null, 'folder-only']);
  });
});

describe('phases', () => {
  it.each<[string, () => void, string[]]>([
    ['records in local storage', () => localStorage.setItem(storeKey, stored({ notes: [note('a')] })), ['waiting', 'saving']],
    ['nothing stored, outside the shell', () => {}, ['saving']],
    ['nothing stored, inside the shell', () => fakeFiles(), ['waiting', 'reading', 'saving']],
  ])('%s', async (_name, arrange, phases) => {
    arrange();
    const frames: (() => void)[] = [];
    const store = new RecordStore({ openWhen: (run) => void frames.push(run) });
    stores.push(store);
    expect(store.phase).toBe('new');
    store.start();
    const seen = [store.phase];
    frames.forEach((run) => run());
    seen.push(store.phase);
    await vi.advanceTimersByTimeAsync(0);
    seen.push(store.phase);
    expect([...new Set(seen)]).toEqual(phases);
  });

  it('a backup file that cannot be read ends in "unread", which writes nothing for the rest of the run', async () => {
    (globalThis as { __VELORA__?: unknown }).__VELORA__ = {
      invoke: vi.fn(async () => {
        throw 'Permission denied';
      }),
    };
    const store = open();
    expect(store.phase).toBe('reading');
    await vi.advanceTimersByTimeAsync(5000);
    expect(store.phase).toBe('unread');
    store.apply((s) => addFolder(s, 'x'));
    await vi.advanceTimersByTimeAsync(5000);
    expect([store.phase, local(), journal()]).toEqual(['unread', null, null]);
  });

  it('a change before the records are open opens them at once and is saved with them', () => {
    localStorage.setItem(storeKey, stored({ notes: [note('a')] }));
    const store = open({ openWhen: () => {} });
    expect(store.phase).toBe('waiting');
    store.apply((s) => updateNote(s, 'a', { title: 'now' }, 1));
    expect([store.phase, JSON.parse(local()!).notes[0].title]).toEqual(['saving', 'now']);
  });
});

describe('pending writes are made before the page can end', () => {
  const typed = (store: RecordStore) => store.apply((s) => updateNote(s, 'a', { title: 'typed' }, 1));
  const fullHolds = () => JSON.parse(local()!).notes[0].title === 'typed' && journal() === null;

  it.each<[string, (store: RecordStore) => void]>([
    ['pagehide', () => window.dispatchEvent(new Event('pagehide'))],
    [
      'the page hidden',
      () => {
        vi.spyOn(document, 'visibilityState', 'get').mockReturnValue('hidden');
        document.dispatchEvent(new Event('visibilitychange'));
      },
    ],
    ['a flush (the app lock, the shell\'s quit)', (store) => void store.flush()],
  ])('%s writes the full text at once', (_name, end) => {
    localStorage.setItem(storeKey, stored({ notes: [note('a')] }));
    const store = open();
    typed(store);
    expect(fullHolds()).toBe(false);
    end(store);
    expect(fullHolds()).toBe(true);
  });

  it('a page that only becomes visible writes nothing early', () => {
    localStorage.setItem(storeKey, stored({ notes: [note('a')] }));
    const store = open();
    typed(store);
    document.dispatchEvent(new Event('visibilitychange'));
    expect(fullHolds()).toBe(false);
  });

  it('an import writes the full text at once, and a flush waits for the backup file', async () => {
    const files = fakeFiles();
    localStorage.setItem(storeKey, stored({ notes: [note('a')] }));
    const store = open();
    await vi.advanceTimersByTimeAsync(0);
    store.apply((s) => importData(s, { notes: [note('a', { title: 'typed' })], domains: [] }), true);
    expect(fullHolds()).toBe(true);
    expect(files[backupFileName]).toBeUndefined();
    await store.flush();
    expect(JSON.parse(files[backupFileName]).notes[0].title).toBe('typed');
  });
});
