import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { timerKey, timerSeconds } from './records/timerState';
import { updateBookmark } from './records/bookmarkOperations';
import { updateDomain } from './records/domainOperations';
import { updateFinance } from './records/financeOperations';
import { addFolder, renameFolder } from './records/folderOperations';
import { importData } from './records/importOperations';
import { addNote, mergeNotes, togglePin, updateNote } from './records/noteOperations';
import { updateVault } from './records/vaultOperations';
import { deleteWork } from './records/workOperations';
import { backupFileName, backupPartFileName, journalFileName, storeKey, unusableFileName, unusableStoreKey } from './saving/persistence';
import { readDataFolder } from './saving/storeStart';
import { quitApp } from '../desktop/quitRequests';
import { RecordStore, type RecordStoreOptions } from './recordStore';
import { settingsKey } from './records/settings';
import { domain, note, recordsAsFound, storedRecords } from './records/testFixtures';
import { journalKey, journalMark, textTag } from './saving/journal';
import { seqKey } from './saving/localCopy';
import { dataOf, nestsDeeperThan } from './saving/storeFile';
import { startTimer, pauseTimer } from './records/timerOperations';
import type { StoreData } from './types';

const dayMs = 24 * 3600 * 1000;

// The shell's answer to a read of records: a file that is one JSON object (no deeper than 64 brackets) comes as
// that object (in one part) with its text's tag, any other as its text.
function asRecords(text: string): string | { parts: unknown[]; tag: string } {
  if (nestsDeeperThan(text, 64)) return text;
  try {
    const records = JSON.parse(text) as unknown;
    return typeof records === 'object' && records !== null && !Array.isArray(records) ? { parts: [records], tag: textTag(text) } : text;
  } catch {
    return text;
  }
}

// A fake shell whose file service keeps files in a map. Reads and writes can be told to fail or hang, one call
// at a time, to replay what a start meets when the app quits early or the file is unreadable.
// 'pass' lets one read through, so a fault can be aimed at the journal file, read after the backup file.
type ReadFault = 'reject' | 'hang' | 'pass';
function fakeShell(files: Record<string, string> = {}) {
  let holdRead: Promise<void> | null = null;
  const writes: string[] = [];
  // What the backup file held each time the page asked the shell to exit.
  const exits: (string | undefined)[] = [];
  const readFaults: ReadFault[] = [];
  let writeFaults = 0;
  let writeDelay = 0;
  let failWrites = false;
  const failing = new Set<string>();
  const invoke = vi.fn(async (cmd: string, args: { path: string; data?: string }) => {
    if (cmd === 'plugin:fs|mkdir') return null;
    if (cmd === 'plugin:fs|read_text_file') {
      const fault = readFaults.shift();
      if (fault === 'hang') await new Promise(() => {});
      if (fault === 'reject') throw `cannot read /app/${args.path}: Permission denied`;
      if (holdRead) await holdRead;
      if (!(args.path in files)) throw `cannot read /app/${args.path}: No such file or directory`;
      return (args as { records?: boolean }).records ? asRecords(files[args.path]) : files[args.path];
    }
    if (cmd === 'plugin:fs|write_text_file') {
      if (writeDelay > 0) await new Promise((resolve) => setTimeout(resolve, writeDelay));
      if (failWrites || failing.has(args.path)) throw 'Permission denied';
      if (writeFaults > 0) {
        writeFaults--;
        throw 'No space left on device';
      }
      const data = (args as { append?: boolean }).append ? (files[args.path] ?? '') + (args.data ?? '') : (args.data ?? '');
      if (args.path === backupFileName) writes.push(data);
      files[args.path] = data;
      return null;
    }
    if (cmd === 'plugin:fs|rename') {
      const { oldPath, newPath } = args as unknown as { oldPath: string; newPath: string };
      if (failing.has(newPath) || !(oldPath in files)) throw `cannot rename /app/${oldPath}: Permission denied`;
      files[newPath] = files[oldPath];
      delete files[oldPath];
      // A text written in parts reaches the backup file here.
      if (newPath === backupFileName) writes.push(files[newPath]);
      return null;
    }
    if (cmd === 'plugin:fs|remove') {
      if (!(args.path in files)) throw `cannot remove /app/${args.path}: No such file or directory`;
      delete files[args.path];
      return null;
    }
    if (cmd === 'plugin:process|exit') {
      exits.push(files[backupFileName]);
      return null;
    }
    throw `unexpected ${cmd}`;
  });
  (globalThis as { __VELORA__?: unknown }).__VELORA__ = { invoke };
  return {
    files,
    writes,
    exits,
    invoke,
    hold() {
      let release = () => {};
      holdRead = new Promise<void>((r) => (release = r));
      return () => release();
    },
    failReads(...faults: ReadFault[]) {
      readFaults.push(...faults);
    },
    failNextWrites(n: number) {
      writeFaults = n;
    },
    failWrites(on: boolean) {
      failWrites = on;
    },
    // Every write takes this long before the file holds its text, as on a slow or busy disk.
    slowWrites(ms: number) {
      writeDelay = ms;
    },
    failWritesTo(path: string) {
      failing.add(path);
    },
    failing,
  };
}

function stored(data: Partial<StoreData>): string {
  return JSON.stringify({ notes: [], folders: [], domains: [], finance: [], bookmarks: [], vault: [], work: [], ...data });
}

// Local storage that refuses `velora:v1` texts longer than a limit, as a full quota does. Gives the tries of
// `velora:v1`, refused or not, and a way to lift the limit.
function quotaLimit(maxLength: number) {
  const original = Storage.prototype.setItem;
  const tries = { count: 0, limit: maxLength };
  vi.spyOn(Storage.prototype, 'setItem').mockImplementation(function (this: Storage, key: string, value: string) {
    if (key === storeKey) tries.count++;
    if ((key === storeKey || key === journalKey) && value.length > tries.limit) throw new DOMException('full', 'QuotaExceededError');
    original.call(this, key, value);
  });
  return tries;
}

const local = () => localStorage.getItem(storeKey);
// The journal file's change entries, without the marks that say which change a backup text holds.
const entries = (files: Record<string, string>) => (files[journalFileName] ?? '').split('\n').filter((line) => line.includes('"changes"'));

// The notes a start that finds nothing in local storage reads from the data folder: the backup file with the
// journal file laid over it.
async function folderRecords(files: Record<string, string>): Promise<StoreData> {
  expect(files[backupFileName]).toBeDefined();
  const read = await readDataFolder(Date.now(), () => {});
  if (read.kind !== 'records') throw new Error(`the folder holds no records: ${read.kind}`);
  return read.file as unknown as StoreData;
}
const folderNotes = async (files: Record<string, string>) => (await folderRecords(files)).notes.map((n) => n.id);
const folderTitles = async (files: Record<string, string>) => (await folderRecords(files)).notes.map((n) => n.title);

let store: RecordStore | null = null;
// The first save runs at once here; the test of the deferral passes the real frame wait.
function open(options: RecordStoreOptions = { openWhen: (run) => run() }): RecordStore {
  store = new RecordStore(options);
  store.start();
  return store;
}
const status = () => store!.getSnapshot().saveStatus;
const state = () => store!.getSnapshot().state;

beforeEach(() => {
  vi.useFakeTimers();
  vi.setSystemTime(new Date(2026, 5, 1, 12, 0));
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});

afterEach(() => {
  store?.stop();
  store = null;
  vi.useRealTimers();
  delete (globalThis as { __VELORA__?: unknown }).__VELORA__;
});

describe('first start', () => {
  it('shows the welcome note once the read has found no file, saves it, and first writes the backup 1.5 s after a later change', async () => {
    const shell = fakeShell();
    open();
    expect([state().notes, store!.getSnapshot().opening]).toEqual([[], true]);
    await vi.advanceTimersByTimeAsync(0);
    expect(state().notes.map((n) => [n.id, n.title, n.pinned, n.updated])).toEqual([['n-welcome', 'Hoş geldin', true, Date.now()]]);
    expect([state().activeNoteId, state().tabs, state().screen]).toEqual(['n-welcome', ['n-welcome'], 'notes']);
    expect(JSON.parse(local()!).notes[0].id).toBe('n-welcome');
    expect(Object.keys(JSON.parse(local()!))).toEqual(['notes', 'folders', 'domains', 'finance', 'bookmarks', 'vault', 'work']);

    await vi.advanceTimersByTimeAsync(5000);
    expect(shell.writes).toEqual([]);
    store!.apply((s) => togglePin(s, 'n-welcome'));
    await vi.advanceTimersByTimeAsync(1499);
    expect(shell.writes).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(shell.writes).toEqual([JSON.stringify(dataOf(state()))]);
  });

  it('first writes the backup 1.5 s after the last of a stream of changes, and 5 s after the first at the latest', async () => {
    const shell = fakeShell();
    open();
    await vi.advanceTimersByTimeAsync(0);
    store!.apply((s) => togglePin(s, 'n-welcome'));
    await vi.advanceTimersByTimeAsync(1000);
    store!.apply((s) => togglePin(s, 'n-welcome'));
    await vi.advanceTimersByTimeAsync(1499);
    expect(shell.writes).toEqual([]);
    await vi.advanceTimersByTimeAsync(1);
    expect(shell.writes).toHaveLength(1);

    // A second profile: changes every second never pause, and the folder still gets its first text in time.
    store!.stop();
    localStorage.clear();
    const busy = fakeShell();
    open();
    await vi.advanceTimersByTimeAsync(0);
    for (let i = 0; i < 4; i++) {
      store!.apply((s) => togglePin(s, 'n-welcome'));
      await vi.advanceTimersByTimeAsync(1000);
    }
    expect(busy.writes).toEqual([]);
    store!.apply((s) => togglePin(s, 'n-welcome'));
    await vi.advanceTimersByTimeAsync(1000);
    expect(busy.writes).toHaveLength(1);
  });

  it('outside the shell saves the welcome note at once, without waiting for a frame', () => {
    open({ openWhen: () => {} });
    expect(JSON.parse(local()!).notes[0].id).toBe('n-welcome');
  });

  it('welcome body is the stored Turkish content', () => {
    open();
    const body = state().notes[0].body;
    expect(body.startsWith('<p>Velora’a hoş geldin.')).toBe(true);
    expect(body.match(/<li data-type="taskItem" data-checked="(true|false)">/g)?.map((m) => m.includes('true'))).toEqual([
      true, false, false, false, false, false,
    ]);
    expect(body).toContain('Gelir–Gider — kayıtlarını tut');
    expect(body.endsWith('<p>Her şey bu bilgisayarda tutulur; kasa ve kilitli notlar şifrelidir. Bulut yok. İyi çalışmalar.</p>')).toBe(true);
  });

  it('saves what it loaded only after the first frame', async () => {
    localStorage.setItem(storeKey, stored({ notes: [note('a')], domains: [{ ...domain(1), mailCurrency: null } as never] }));
    const frames: (() => void)[] = [];
    open({ openWhen: (run) => void frames.push(run) });
    expect(JSON.parse(local()!).domains[0].mailCurrency).toBeNull();
    frames.forEach((run) => run());
    expect(JSON.parse(local()!).domains[0].mailCurrency).toBe('USD');
  });
});

describe('an unusable stored text is never destroyed', () => {
  // Larger than half the quota: there is no room for a second copy in local storage.
  const huge = `{"notes":[{"id":"n-1","body":"${'x'.repeat(3_000_000)}`;

  it('inside the shell moves to its own file, then the start goes on as a first run', async () => {
    const shell = fakeShell();
    localStorage.setItem(storeKey, huge);
    open();
    await vi.advanceTimersByTimeAsync(0);
    expect(shell.files[unusableFileName]).toBe(huge);
    expect(shell.invoke).toHaveBeenCalledWith('plugin:fs|read_text_file', { path: backupFileName, records: true });
    expect(JSON.parse(local()!).notes[0].id).toBe('n-welcome');
    expect(status()).toBe('saved');
  });

  it.each([
    ['outside the shell', false, 'failed'],
    ['inside the shell when its file cannot be written', true, 'folder-only'],
  ])('%s stays in local storage with nothing saved over it', async (_name, inShell, saveStatus) => {
    if (inShell) fakeShell().failWritesTo(unusableFileName);
    localStorage.setItem(storeKey, huge);
    open();
    await vi.advanceTimersByTimeAsync(0);
    store!.apply((s) => addFolder(s, 'x'));
    await vi.advanceTimersByTimeAsync(5000);
    expect(local()).toBe(huge);
    expect(localStorage.getItem(unusableStoreKey)).toBeNull();
    expect([state().notes[0].id, state().folders.length, status()]).toEqual(['n-welcome', 1, saveStatus]);
  });

  it.each([
    ['unparsable text', '{"notes":'],
    ['no domains array', JSON.stringify({ notes: [] })],
  ])('outside the shell a small one (%s) goes to the side key', (_name, text) => {
    localStorage.setItem(storeKey, text);
    open();
    expect(localStorage.getItem(unusableStoreKey)).toBe(text);
    expect([state().notes[0].id, status()]).toEqual(['n-welcome', 'saved']);
  });
});

describe('start with stored records', () => {
  it('keeps an empty notes list, drops entries that are not objects and fills missing currencies', async () => {
    const shell = fakeShell();
    const d = { ...domain(1), hostingCurrency: undefined, mailCurrency: null };
    localStorage.setItem(storeKey, JSON.stringify({ notes: [], domains: [d, null, 'x'], folders: 'bad', work: [3] }));
    open();
    // Inside the shell the folder is read too, to learn which copy holds the newest change.
    await vi.advanceTimersByTimeAsync(0);
    expect([state().notes, state().tabs, state().activeNoteId, state().folders, state().work]).toEqual([[], [], null, [], []]);
    expect(state().domains.map((x) => [x.domainCurrency, x.hostingCurrency, x.mailCurrency])).toEqual([['USD', 'USD', 'USD']]);
    expect(JSON.parse(local()!).domains[0].hostingCurrency).toBe('USD');
    expect(shell.invoke).toHaveBeenCalledWith('plugin:fs|read_text_file', { path: backupFileName, records: true });
    // Even without a change the backup is rewritten 1.5 s after the start.
    await vi.advanceTimersByTimeAsync(1500);
    expect(shell.writes).toEqual([local()]);
    expect(shell.invoke).toHaveBeenCalledWith('plugin:fs|mkdir', { path: '.', recursive: true });
  });

  it.each([
    [30, ['recent', 'edge', 'untimed', 'live']],
    [10, ['untimed', 'live']],
  ])('with purgeDays %d stored, purges Trash entries deleted before the cut-off and keeps those without a time', (purgeDays, kept) => {
    const now = Date.now();
    localStorage.setItem(settingsKey, JSON.stringify({ purgeDays }));
    localStorage.setItem(
      storeKey,
      stored({
        notes: [
          note('old', { deleted: true, deletedAt: now - 31 * dayMs }),
          note('recent', { deleted: true, deletedAt: now - 29 * dayMs }),
          note('edge', { deleted: true, deletedAt: now - 30 * dayMs }),
          note('untimed', { deleted: true }),
          note('live'),
        ],
      }),
    );
    open();
    expect(state().notes.map((n) => n.id)).toEqual(kept);
    expect(JSON.parse(local()!).notes).toHaveLength(kept.length);
    expect(state().activeNoteId).toBe('live');
  });

  it('rewrites the backup file at the start; quick changes then go to the journal file, and the pause writes the backup once', async () => {
    const shell = fakeShell();
    localStorage.setItem(storeKey, stored({ notes: [note('a')] }));
    open();
    await vi.advanceTimersByTimeAsync(2000);
    expect(shell.writes).toEqual([local()]);
    for (let i = 0; i < 5; i++) {
      store!.apply((s) => updateNote(s, 'a', { title: `t${i}` }, i));
      await vi.advanceTimersByTimeAsync(1000);
    }
    expect(shell.writes).toHaveLength(1);
    expect(entries(shell.files)).toHaveLength(5);
    expect(await folderTitles(shell.files)).toEqual(['t4']);
    await vi.advanceTimersByTimeAsync(1000);
    expect(shell.writes).toHaveLength(2);
    expect([JSON.parse(shell.writes[1]).notes[0].title, entries(shell.files)]).toEqual(['t4', []]);
  });
});

// A copy of one note titled `title`, holding changes up to `seq`, optionally with a journal entry over it that
// retitles the note at change `entrySeq`. `seq` null: a copy from before change numbers were kept.
interface CopyAt {
  title: string;
  seq: number | null;
  entry?: { title: string; seq: number };
}
const entryLine = (tag: string, title: string, seq: number) =>
  JSON.stringify({ base: tag, seq, changes: { notes: { set: [note('a', { title })], removed: [] } } });

function localAt(copy: CopyAt, seqTag?: string): void {
  const text = stored({ notes: [note('a', { title: copy.title })] });
  localStorage.setItem(storeKey, text);
  if (copy.seq !== null) localStorage.setItem(seqKey, JSON.stringify({ tag: seqTag ?? textTag(text), seq: copy.seq }));
  if (copy.entry) localStorage.setItem(journalKey, entryLine(textTag(text), copy.entry.title, copy.entry.seq));
}

function folderAt(copy: CopyAt): Record<string, string> {
  const text = stored({ notes: [note('a', { title: copy.title })] });
  const tag = textTag(text);
  const journal = (copy.seq !== null ? journalMark(tag, copy.seq) : '') + (copy.entry ? `${entryLine(tag, copy.entry.title, copy.entry.seq)}\n` : '');
  return { [backupFileName]: text, ...(journal ? { [journalFileName]: journal } : {}) };
}

describe('a start inside the shell takes the copy holding the newest change', () => {
  type Row = [string, CopyAt | 'unusable' | null, CopyAt | 'unreadable' | null, string | null];
  it.each<Row>([
    ['local newer', { title: 'yerel', seq: 5 }, { title: 'klasör', seq: 3 }, 'yerel'],
    ['folder newer', { title: 'yerel', seq: 3 }, { title: 'klasör', seq: 5 }, 'klasör'],
    ['equal: local, as a store from before the numbers starts', { title: 'yerel', seq: 4 }, { title: 'klasör', seq: 4 }, 'yerel'],
    ['neither numbered', { title: 'yerel', seq: null }, { title: 'klasör', seq: null }, 'yerel'],
    ['only the folder numbered', { title: 'yerel', seq: null }, { title: 'klasör', seq: 1 }, 'klasör'],
    ['a folder put back from before the numbers', { title: 'yerel', seq: 2 }, { title: 'klasör', seq: null }, 'yerel'],
    ['local missing', null, { title: 'klasör', seq: 2 }, 'klasör'],
    ['local unusable', 'unusable', { title: 'klasör', seq: 2 }, 'klasör'],
    ['folder missing', { title: 'yerel', seq: 2 }, null, 'yerel'],
    ['folder unreadable, nothing in local storage: nothing opens', null, 'unreadable', null],
    ['a journal line over the folder', { title: 'yerel', seq: 5 }, { title: 'klasör', seq: 3, entry: { title: 'günlük', seq: 6 } }, 'günlük'],
    ['a journal entry over local', { title: 'yerel', seq: 4, entry: { title: 'yerel günlük', seq: 7 } }, { title: 'klasör', seq: 6 }, 'yerel günlük'],
    ['an older journal line over the folder', { title: 'yerel', seq: 8 }, { title: 'klasör', seq: 3, entry: { title: 'günlük', seq: 6 } }, 'yerel'],
  ])('%s', async (_name, localCopy, folderCopy, shown) => {
    if (localCopy === 'unusable') localStorage.setItem(storeKey, '{"notes":');
    else if (localCopy) localAt(localCopy);
    const shell = fakeShell(folderCopy && folderCopy !== 'unreadable' ? folderAt(folderCopy) : {});
    if (folderCopy === 'unreadable') shell.failReads('reject', 'reject', 'reject');
    open();
    await vi.advanceTimersByTimeAsync(2000);
    if (shown === null) {
      expect([store!.phase, state().notes, shell.writes]).toEqual(['unread', [], []]);
      return;
    }
    expect(state().notes.map((n) => n.title)).toEqual([shown]);
    // The result goes to both copies.
    await vi.advanceTimersByTimeAsync(5000);
    expect(JSON.parse(local()!).notes[0].title).toBe(shown);
    expect(await folderTitles(shell.files)).toEqual([shown]);
  });

  // The journal may hold the newest changes: a read of it that fails is tried again, and never taken as empty.
  it.each<[string, ('reject' | 'pass')[], string | null]>([
    ['a journal that cannot be read opens nothing', ['pass', 'reject', 'pass', 'reject', 'pass', 'reject'], null],
    ['a journal read that fails once is tried again', ['pass', 'reject'], 'günlük'],
  ])('%s', async (_name, faults, shown) => {
    const shell = fakeShell(folderAt({ title: 'klasör', seq: 3, entry: { title: 'günlük', seq: 4 } }));
    shell.failReads(...faults);
    open();
    await vi.advanceTimersByTimeAsync(2000);
    expect(store!.phase).toBe(shown === null ? 'unread' : 'saving');
    expect(state().notes.map((n) => n.title)).toEqual(shown === null ? [] : [shown]);
    await vi.advanceTimersByTimeAsync(5000);
    expect(await folderTitles(shell.files)).toEqual(['günlük']);
  });

  it('a folder that cannot be read leaves local storage usable and is never written', async () => {
    localAt({ title: 'yerel', seq: 9 });
    const shell = fakeShell();
    shell.failReads('reject', 'reject', 'reject');
    open();
    await vi.advanceTimersByTimeAsync(2000);
    store!.apply((s) => updateNote(s, 'a', { title: 'sonra' }, 1));
    await vi.advanceTimersByTimeAsync(5000);
    expect([state().notes[0].title, JSON.parse(local()!).notes[0].title, status()]).toEqual(['sonra', 'sonra', 'unsaved']);
    expect(shell.invoke).not.toHaveBeenCalledWith('plugin:fs|write_text_file', expect.anything());
  });

  it('a number left beside another text counts for nothing', async () => {
    localAt({ title: 'yerel', seq: 9 }, 'another text');
    fakeShell(folderAt({ title: 'klasör', seq: 2 }));
    open();
    await vi.advanceTimersByTimeAsync(0);
    expect(state().notes.map((n) => n.title)).toEqual(['klasör']);
  });

  it('numbers go on growing from the newest copy, in both copies', async () => {
    localAt({ title: 'yerel', seq: 3 });
    const shell = fakeShell(folderAt({ title: 'klasör', seq: 40 }));
    open();
    await vi.advanceTimersByTimeAsync(0);
    store!.apply((s) => updateNote(s, 'a', { title: 'yeni' }, 1));
    await vi.advanceTimersByTimeAsync(0);
    expect(JSON.parse(entries(shell.files).at(-1)!).seq).toBe(41);
    await vi.advanceTimersByTimeAsync(3000);
    expect(JSON.parse(localStorage.getItem(seqKey)!).seq).toBe(41);
    expect(shell.files[journalFileName].startsWith(journalMark(textTag(shell.files[backupFileName]), 41))).toBe(true);
  });
});

describe('a first start inside the shell', () => {
  it('with a large paste before the first local write ends, some copy holds it at every moment', async () => {
    const shell = fakeShell();
    shell.slowWrites(400);
    open();
    // Typed while the records open: laid over them once the folder's read has ended.
    const body = 'ş'.repeat(300 * 1024);
    store!.apply((s) => updateNote(s, 'n-welcome', { body }, 1));
    await vi.advanceTimersByTimeAsync(0);
    for (let t = 0; t < 4000; t += 50) {
      const held = [local(), localStorage.getItem(journalKey), shell.files[backupFileName], shell.files[journalFileName]].some((text) => text?.includes(body));
      expect([t, held]).toEqual([t, true]);
      await vi.advanceTimersByTimeAsync(50);
    }
  });
});

describe('restore from the backup file', () => {
  it('replaces the welcome note with the file notes, gives them to local storage and writes the same text back at the pause', async () => {
    const file = stored({ notes: [note('arch', { archived: true }), note('n2'), note('n3')], folders: [{ id: 'f', name: 'F', parentId: null }] });
    const shell = fakeShell({ [backupFileName]: file });
    open();
    await vi.advanceTimersByTimeAsync(0);
    expect([state().notes.map((n) => n.id), state().activeNoteId, state().tabs]).toEqual([['arch', 'n2', 'n3'], 'n2', ['n2']]);
    expect(state().folders).toHaveLength(1);
    expect(local()).toBe(file);
    await vi.advanceTimersByTimeAsync(1000);
    expect(shell.writes).toEqual([]);
    await vi.advanceTimersByTimeAsync(4000);
    expect(shell.writes).toEqual([file]);
    expect(entries(shell.files)).toEqual([]);
  });

  it("purges the file's old Trash entries as a start from local storage would", async () => {
    const now = Date.now();
    localStorage.setItem(settingsKey, JSON.stringify({ purgeDays: 10 }));
    const shell = fakeShell({
      [backupFileName]: stored({
        notes: [note('old', { deleted: true, deletedAt: now - 11 * dayMs }), note('recent', { deleted: true, deletedAt: now - 9 * dayMs }), note('live')],
      }),
    });
    open();
    await vi.advanceTimersByTimeAsync(0);
    expect([state().notes.map((n) => n.id), state().activeNoteId]).toEqual([['recent', 'live'], 'live']);
    // The purge is a line of the journal file, which the next start lays over the backup file.
    expect(shell.files[journalFileName]).toContain('"removed":["old"]');
    localStorage.removeItem(storeKey);
    expect(await folderNotes(shell.files)).toEqual(['recent', 'live']);
  });

  it('with empty notes keeps the welcome note but takes the other collections', async () => {
    fakeShell({ [backupFileName]: stored({ notes: [], domains: [domain(4)], work: [{ id: 'w', date: '2026-01-01', start: 1, seconds: 2, note: '' }] }) });
    open();
    await vi.advanceTimersByTimeAsync(0);
    expect([state().notes[0].id, state().domains[0].id, state().work[0].id]).toEqual(['n-welcome', 4, 'w']);
  });

  it('keeps a change made during the read away from every copy, and lays it over the records once they are read', async () => {
    const shell = fakeShell({ [backupFileName]: stored({ notes: [note('file')] }) });
    const release = shell.hold();
    open();
    store!.apply((s) => addNote(s, 1));
    await vi.advanceTimersByTimeAsync(3000);
    expect([shell.writes, shell.files[journalFileName], local(), store!.getSnapshot().opening]).toEqual([[], undefined, null, true]);
    release();
    await vi.advanceTimersByTimeAsync(0);
    const ids = state().notes.map((n) => n.id);
    expect([ids.length, ids[1], store!.getSnapshot().opening]).toEqual([2, 'file', false]);
    localStorage.clear();
    expect(await folderNotes(shell.files)).toEqual(ids);
  });

  it('drops a result that arrives after the store was taken down', async () => {
    const shell = fakeShell({ [backupFileName]: stored({ notes: [note('file')] }) });
    const release = shell.hold();
    open().stop();
    release();
    await vi.advanceTimersByTimeAsync(0);
    expect([state().notes, store!.getSnapshot().opening]).toEqual([[], true]);
  });

  // The file is kept byte for byte under a name of its own; only then may the first-run content be written.
  it.each([
    ['cut short', '{"notes":[{"id":"n-1","title":"Müşteri lis'],
    ['no records in it', '[1,2,3]'],
    ['without a record collection', '{"notes":{}}'],
  ])('a file that is %s is set aside before anything is written, and the start names it', async (_name, text) => {
    const shell = fakeShell({ [backupFileName]: text });
    const aside = 'data-backup-unusable-20260601-120000-000.json';
    open();
    await vi.advanceTimersByTimeAsync(0);
    expect([state().notes[0].id, store!.getSnapshot().setAsideFile, shell.files[aside]]).toEqual(['n-welcome', aside, text]);
    store!.apply((s) => addFolder(s, 'x'));
    await vi.advanceTimersByTimeAsync(2000);
    expect(JSON.parse(shell.files[backupFileName]).folders[0].name).toBe('x');
    expect([status(), shell.files[aside]]).toEqual(['saved', text]);
  });

  it('a file that cannot be set aside is never written over, and the status says nothing is saved', async () => {
    const shell = fakeShell({ [backupFileName]: 'not json' });
    shell.failWritesTo('data-backup-unusable-20260601-120000-000.json');
    open();
    await vi.advanceTimersByTimeAsync(0);
    store!.apply((s) => addFolder(s, 'x'));
    await vi.advanceTimersByTimeAsync(5000);
    await store!.flush();
    expect([shell.files[backupFileName], shell.writes, status()]).toEqual(['not json', [], 'unsaved']);
    expect(JSON.parse(local()!).folders[0].name).toBe('x');
  });
});

describe('when local storage refuses the records', () => {
  const big = () => note('big', { body: 'ş'.repeat(500) });

  it('inside the shell every change reaches the journal file at once, and local storage is tried only at pauses', async () => {
    const shell = fakeShell();
    localStorage.setItem(storeKey, stored({ notes: [note('a')] }));
    const tries = quotaLimit(400);
    open();
    await vi.advanceTimersByTimeAsync(2000);
    expect(status()).toBe('saved');
    store!.apply((s) => mergeNotes(s, { notes: [big()] }, 1));
    await vi.advanceTimersByTimeAsync(0);
    expect(await folderNotes(shell.files)).toEqual(['big', 'a']);
    // The folder now holds more than the local copy, which goes so that the next start reads the folder.
    expect([local(), status()]).toEqual([null, 'folder-only']);

    // A key every 100 ms for 3 s: each is in the journal file before the next comes.
    const refusedTries = tries.count;
    for (let key = 1; key <= 30; key++) {
      store!.apply((s) => updateNote(s, 'a', { title: `k${key}` }, 2));
      await vi.advanceTimersByTimeAsync(100);
      expect((await folderTitles(shell.files))[1]).toBe(`k${key}`);
      expect(status()).toBe('folder-only');
    }
    expect(tries.count).toBe(refusedTries);

    // The pause tries local storage once and writes the backup file whole; the journal file starts afresh.
    await vi.advanceTimersByTimeAsync(2000);
    expect([tries.count, local(), status(), entries(shell.files)]).toEqual([refusedTries + 1, null, 'folder-only', []]);
    expect(JSON.parse(shell.files[backupFileName]).notes[1].title).toBe('k30');
    tries.limit = Infinity;
    store!.apply((s) => updateNote(s, 'a', { title: 'roomy' }, 3));
    await vi.advanceTimersByTimeAsync(2000);
    expect([status(), JSON.parse(local()!).notes[1].title]).toEqual(['saved', 'roomy']);
  });

  it('with the data folder refusing too, nothing is kept: the status says so and the old local copy stays', async () => {
    const shell = fakeShell();
    localStorage.setItem(storeKey, stored({ notes: [note('a')] }));
    quotaLimit(400);
    open();
    await vi.advanceTimersByTimeAsync(2000);
    shell.failWrites(true);
    store!.apply((s) => mergeNotes(s, { notes: [big()] }, 1));
    await vi.advanceTimersByTimeAsync(0);
    expect([status(), store!.hasUnkeptChanges()]).toEqual(['unsaved', true]);
    expect(JSON.parse(local()!).notes).toHaveLength(1);
    expect(console.warn).toHaveBeenCalledWith('[backup] a change could not be added to the journal file:', 'Permission denied');
  });

  it('outside the shell keeps the old value and reports the failure', async () => {
    localStorage.setItem(storeKey, stored({ notes: [note('a')] }));
    quotaLimit(400);
    open();
    store!.apply((s) => mergeNotes(s, { notes: [big()] }, 1));
    await vi.advanceTimersByTimeAsync(2000);
    expect(store!.getSnapshot().saveStatus).toBe('failed');
    expect(JSON.parse(local()!).notes.map((n: { id: string }) => n.id)).toEqual(['a']);
  });
});

describe('the backup file on the way out and when it refuses', () => {
  it('a quit while the backup file goes part by part sends the rest at once, and ends once the file holds it', async () => {
    const notes = Array.from({ length: 300 }, (_, i) => note(`n${i}`, { body: `<p>${'ç'.repeat(3000)}</p>` }));
    const shell = fakeShell({ [backupFileName]: stored({ notes }) });
    quotaLimit(400);
    open();
    await vi.advanceTimersByTimeAsync(100);
    store!.apply((s) => updateNote(s, 'n0', { title: 'son' }, 1));
    shell.slowWrites(50);
    // The pause's whole write, a part each 50 ms: two parts in, the quit comes.
    await vi.advanceTimersByTimeAsync(2000 + 120);
    const partWrites = () =>
      shell.invoke.mock.calls.filter(([cmd, args]) => cmd === 'plugin:fs|write_text_file' && args.path === backupPartFileName).map(([, args]) => args.data!.length);
    const before = partWrites().length;
    expect(before).toBeGreaterThanOrEqual(2);
    expect(before).toBeLessThan(10);
    const quit = quitApp();
    await vi.advanceTimersByTimeAsync(40);
    expect(shell.exits).toEqual([]);
    await vi.advanceTimersByTimeAsync(500);
    await quit;
    const after = partWrites().slice(before);
    expect(after.length).toBeLessThanOrEqual(2);
    expect(after[after.length - 1]).toBeGreaterThan(64 * 1024);
    expect(shell.exits).toHaveLength(1);
    expect(shell.exits[0]).toBe(JSON.stringify(dataOf(state())));
  });

  type Start = 'local storage refusing' | 'local storage working' | 'a write under way';

  // Each write takes 500 ms; the page's quit must not ask the shell to exit before the file holds the last change.
  it.each<Start>(['local storage refusing', 'local storage working', 'a write under way'])(
    'the quit ends only once a slow write holds the last change: %s',
    async (start) => {
      const shell = fakeShell();
      localStorage.setItem(storeKey, stored({ notes: [note('a')] }));
      if (start === 'local storage refusing') quotaLimit(400);
      open();
      await vi.advanceTimersByTimeAsync(2000);
      shell.slowWrites(500);
      if (start === 'local storage refusing') {
        store!.apply((s) => mergeNotes(s, { notes: [note('big', { body: 'ş'.repeat(500) })] }, 1));
        await vi.advanceTimersByTimeAsync(600);
      }
      if (start === 'a write under way') {
        store!.apply((s) => updateNote(s, 'a', { title: 'older' }, 1));
        await vi.advanceTimersByTimeAsync(1600);
      }
      store!.apply((s) => updateNote(s, 'a', { title: 'last' }, 2));
      await vi.advanceTimersByTimeAsync(100);

      const quit = quitApp();
      await vi.advanceTimersByTimeAsync(450);
      expect(shell.exits).toEqual([]);
      await vi.advanceTimersByTimeAsync(1000);
      await quit;
      expect(shell.exits).toHaveLength(1);
      expect(JSON.parse(shell.exits[0]!).notes.map((n: { title: string }) => n.title)).toContain('last');
    },
  );

  // Local storage takes the writes, but inside the shell it lives in the data folder and keeps nothing the folder
  // cannot: a full disk takes the words typed into the web view's storage and loses them.
  it('while the data folder refuses writes, the status says so, changes wait in memory, and a retry writes them once there is room', async () => {
    const shell = fakeShell();
    localStorage.setItem(storeKey, stored({ notes: [note('a')] }));
    open();
    await vi.advanceTimersByTimeAsync(2000);
    expect(status()).toBe('saved');
    shell.failWrites(true);
    // The start's own writes are no change of the user's: nothing to ask about at a quit.
    expect(store!.hasUnkeptChanges()).toBe(false);
    for (const title of ['one', 'two', 'three']) {
      store!.apply((s) => updateNote(s, 'a', { title }, 1));
      await vi.advanceTimersByTimeAsync(500);
    }
    expect([status(), store!.hasUnkeptChanges()]).toEqual(['unsaved', true]);
    await vi.advanceTimersByTimeAsync(10_000);
    expect(status()).toBe('unsaved');
    // What the web view took meanwhile may not be in its files: with room again it is written afresh.
    const removed = vi.spyOn(Storage.prototype, 'removeItem');
    shell.failWrites(false);
    await vi.advanceTimersByTimeAsync(3000);
    expect([status(), store!.hasUnkeptChanges()]).toEqual(['saved', false]);
    expect(removed).toHaveBeenCalledWith(storeKey);
    expect([JSON.parse(local()!).notes[0].title, localStorage.getItem(journalKey)]).toEqual(['three', null]);
    localStorage.clear();
    expect(await folderTitles(shell.files)).toEqual(['three']);
  });

  it('a backup file that must not be written over is never written, and the status says nothing is saved', async () => {
    const shell = fakeShell({ [backupFileName]: '{"notes":' });
    shell.failWritesTo('data-backup-unusable-20260601-120000-000.json');
    open();
    await vi.advanceTimersByTimeAsync(0);
    store!.apply((s) => addFolder(s, 'x'));
    await vi.advanceTimersByTimeAsync(5000);
    expect([status(), shell.files[backupFileName], shell.files[journalFileName]]).toEqual(['unsaved', '{"notes":', undefined]);
  });
});

describe('starts that fail or end early while local storage is full lose nothing', () => {
  type Fault = 'read rejects once' | 'read fails every try' | 'read never answers, page reloaded' | 'write-back fails once';
  const ids = ['big', 'a', 'b', 'c'];

  // Local storage takes the small first-run content but not the records, as a quota filled by other keys does.
  function filledWithOneEdit() {
    const shell = fakeShell();
    localStorage.setItem(storeKey, stored({ notes: [note('a'), note('b'), note('c')], domains: [domain(1)] }));
    quotaLimit(3000);
    open();
    store!.apply((s) => mergeNotes(s, { notes: [note('big', { body: 'ş'.repeat(5000) })] }, 1));
    store!.apply((s) => updateNote(s, 'a', { title: 'edited' }, 2));
    return shell;
  }

  function holdsEverything(text: string | null | undefined): boolean {
    if (!text) return false;
    const data = JSON.parse(text) as StoreData;
    return (
      data.notes.map((n) => n.id).join() === ids.join() &&
      data.notes[1].title === 'edited' &&
      data.domains.length === 1
    );
  }

  async function quit() {
    await vi.advanceTimersByTimeAsync(10_000);
    store!.stop();
  }

  it.each<[string, Fault[]]>([
    ['read rejects once', ['read rejects once']],
    ['read fails every try', ['read fails every try']],
    ['read never answers', ['read never answers, page reloaded']],
    ['write-back fails once', ['write-back fails once']],
    ['all of them in a row', ['read fails every try', 'read never answers, page reloaded', 'write-back fails once', 'read rejects once']],
  ])('%s, then a normal start: every record is back', async (_name, faults) => {
    const shell = filledWithOneEdit();
    await quit();
    expect(local()).toBeNull();
    expect(holdsEverything(shell.files[backupFileName])).toBe(true);
    shell.writes.length = 0;

    for (const fault of faults) {
      if (fault === 'read rejects once') shell.failReads('reject');
      if (fault === 'read fails every try') shell.failReads('reject', 'reject', 'reject');
      if (fault === 'read never answers, page reloaded') shell.failReads('hang');
      if (fault === 'write-back fails once') shell.failNextWrites(1);
      open();
      await vi.advanceTimersByTimeAsync(0);
      if (fault === 'read fails every try') {
        await vi.advanceTimersByTimeAsync(5000);
        // Not a first run: the window shows no welcome note that the records would later replace.
        expect([status(), state().notes, store!.getSnapshot().opening]).toEqual(['unread', [], true]);
      }
      if (fault === 'read never answers, page reloaded') {
        await vi.advanceTimersByTimeAsync(5000);
        expect(status()).toBe('unread');
      }
      await quit();
      // The file never holds less than the last saved records, and local storage never holds the first-run content.
      expect(shell.writes.every(holdsEverything)).toBe(true);
      expect(local() === null || holdsEverything(local())).toBe(true);
    }

    open();
    await vi.advanceTimersByTimeAsync(0);
    expect(state().notes.map((n) => n.id)).toEqual(ids);
    expect(state().notes[1].title).toBe('edited');
    await quit();
    expect(holdsEverything(shell.files[backupFileName])).toBe(true);
    expect(shell.writes.every(holdsEverything)).toBe(true);
  });

  it('a read that fails once and then succeeds restores within the same start', async () => {
    const shell = filledWithOneEdit();
    await quit();
    shell.failReads('reject');
    open();
    await vi.advanceTimersByTimeAsync(0);
    expect(status()).toBe('unread');
    await vi.advanceTimersByTimeAsync(300);
    expect(state().notes.map((n) => n.id)).toEqual(ids);
    await vi.advanceTimersByTimeAsync(10);
    expect(status()).toBe('folder-only');
  });
});

describe('records from the data folder beyond local storage', () => {
  // About 2.7 M characters: more than local storage's 5 MiB at two bytes a character, within it at one.
  const fileOf = (letter: string) => stored({ notes: Array.from({ length: 300 }, (_, i) => note(`n${i}`, { body: `<p>${letter.repeat(9000)}</p>` })) });
  const storeWrites = () => vi.mocked(Storage.prototype.setItem).mock.calls.filter(([key]) => key === storeKey).length;

  it.each([
    ['Turkish letters: sure to be refused, it waits for the pause', 'ş', 0, 'folder-only'],
    ['Latin-1 letters: it may fit, so it is tried at once', 'c', 1, 'saved'],
  ])('%s', async (_name, letter, writesAtOnce, statusAtOnce) => {
    const shell = fakeShell({ [backupFileName]: fileOf(letter) });
    vi.spyOn(Storage.prototype, 'setItem');
    open();
    await vi.advanceTimersByTimeAsync(100);
    expect(state().notes).toHaveLength(300);
    expect([storeWrites(), status()]).toEqual([writesAtOnce, statusAtOnce]);
    // The pause rewrites the backup file; local storage, sure to refuse that text, is not offered it again.
    await vi.advanceTimersByTimeAsync(5000);
    expect(shell.writes).toEqual([fileOf(letter)]);
    expect(storeWrites()).toBe(writesAtOnce);
  });
});

describe('a store larger than a slice at a pause', () => {
  // About 900 K characters: several slices of the full write.
  const notes = Array.from({ length: 300 }, (_, i) => note(`n${i}`, { body: `<p>${'ç'.repeat(3000)}</p>` }));
  const titles = () => storedRecords()!.notes.slice(0, 2).map((n) => n.title);
  const writesOfTheStore = () => vi.mocked(Storage.prototype.setItem).mock.calls.filter(([key]) => key === storeKey).length;

  function openLarge(): void {
    localStorage.setItem(storeKey, stored({ notes }));
    vi.spyOn(Storage.prototype, 'setItem');
    open();
  }

  it('is written in short tasks after the pause: the text that lands holds every record and the journal is gone', async () => {
    openLarge();
    await vi.advanceTimersByTimeAsync(3000);
    store!.apply((s) => updateNote(s, 'n0', { title: 'bir' }, 1));
    const before = writesOfTheStore();
    // The pause's own task only begins the text.
    vi.advanceTimersByTime(2000);
    expect(writesOfTheStore()).toBe(before);
    await vi.advanceTimersByTimeAsync(50);
    expect(writesOfTheStore()).toBe(before + 1);
    expect(local()).toBe(JSON.stringify(dataOf(state())));
    expect(localStorage.getItem(journalKey)).toBeNull();
  });

  it('stops when a key comes between slices; the journal keeps both changes and the next pause writes them', async () => {
    openLarge();
    await vi.advanceTimersByTimeAsync(3000);
    const old = local();
    store!.apply((s) => updateNote(s, 'n0', { title: 'bir' }, 1));
    vi.advanceTimersByTime(2000);
    store!.apply((s) => updateNote(s, 'n1', { title: 'iki' }, 2));
    await vi.advanceTimersByTimeAsync(50);
    // What a start would read now, after a kill: the old text with the journal over it.
    expect(local()).toBe(old);
    expect(titles()).toEqual(['bir', 'iki']);
    await vi.advanceTimersByTimeAsync(2100);
    expect(local()).toBe(JSON.stringify(dataOf(state())));
    expect(localStorage.getItem(journalKey)).toBeNull();
    expect(titles()).toEqual(['bir', 'iki']);
  });

  it('inside the shell the backup file takes the very text local storage took, and a quit between slices writes both at once', async () => {
    const shell = fakeShell();
    openLarge();
    await vi.advanceTimersByTimeAsync(3100);
    shell.writes.length = 0;
    store!.apply((s) => updateNote(s, 'n0', { title: 'bir' }, 1));
    vi.advanceTimersByTime(2000);
    await vi.advanceTimersByTimeAsync(100);
    expect(shell.writes).toEqual([local()]);
    expect(JSON.parse(shell.writes[0]).notes[0].title).toBe('bir');

    store!.apply((s) => updateNote(s, 'n1', { title: 'iki' }, 2));
    vi.advanceTimersByTime(1500);
    const quit = quitApp();
    await vi.advanceTimersByTimeAsync(50);
    await quit;
    expect(shell.exits).toHaveLength(1);
    expect(shell.exits[0]).toBe(local());
    expect(JSON.parse(shell.exits[0]!).notes[1].title).toBe('iki');
  });
});

describe('records kept as they were stored', () => {
  type Found = ReturnType<typeof recordsAsFound>;
  const patch = (records: Record<string, unknown>[], id: unknown, members: Record<string, unknown>) =>
    records.map((r) => (r.id === id ? { ...r, ...members } : r));
  // Local storage alone fills a missing or null currency of a domain with USD, in place or at the end.
  const withUsd = (r: Record<string, unknown>) => {
    const out = { ...r };
    for (const name of ['domainCurrency', 'hostingCurrency', 'mailCurrency']) out[name] ??= 'USD';
    return out;
  };

  it.each<[string, (found: Found) => Promise<void>, boolean]>([
    ['local storage', async (found) => {
      localStorage.setItem(storeKey, JSON.stringify(found));
      open();
    }, true],
    ['the backup file', async (found) => {
      fakeShell({ [backupFileName]: JSON.stringify(found) });
      open();
      await vi.advanceTimersByTimeAsync(0);
    }, false],
    ['a restored export', async (found) => {
      open();
      store!.apply((s) => importData(s, found));
    }, false],
  ])('from %s: a change to one record of each collection leaves every other member byte for byte', async (_from, load, fillsCurrencies) => {
    const found = recordsAsFound();
    await load(recordsAsFound());
    store!.apply((s) => togglePin(s, 'n-odd'));
    store!.apply((s) => renameFolder(s, 'f-odd', 'Yeni ad'));
    store!.apply((s) => updateDomain(s, 4, { name: 'yeni.co.uk' }));
    store!.apply((s) => updateFinance(s, 'f-e-odd', { note: 'düzeltildi' }));
    store!.apply((s) => updateBookmark(s, 'b-odd', { title: 'Yeni' }));
    store!.apply((s) => updateVault(s, 'v-odd', { note: 'not' }));
    store!.apply((s) => deleteWork(s, 'w-null'));
    const domains = patch(found.domains, 4, { name: 'yeni.co.uk' });
    const expected = {
      notes: patch(found.notes, 'n-odd', { pinned: true }),
      folders: patch(found.folders, 'f-odd', { name: 'Yeni ad' }),
      domains: fillsCurrencies ? domains.map(withUsd) : domains,
      finance: patch(found.finance, 'f-e-odd', { note: 'düzeltildi' }),
      bookmarks: patch(found.bookmarks, 'b-odd', { title: 'Yeni' }),
      vault: patch(found.vault, 'v-odd', { note: 'not' }),
      work: found.work.filter((w) => w.id !== 'w-null'),
    };
    // The pause after the last change writes the whole text.
    await vi.advanceTimersByTimeAsync(2000);
    expect(local()).toBe(JSON.stringify(expected));
  });
});

describe('stopwatch persistence', () => {
  it('saves the state on every change and beats every 10 s only while running', async () => {
    open();
    store!.apply((s) => startTimer(s, Date.now()));
    const started = Date.now();
    await vi.advanceTimersByTimeAsync(25_000);
    expect(JSON.parse(localStorage.getItem(timerKey)!).lastTick).toBe(started + 20_000);
    store!.apply((s) => pauseTimer(s, Date.now()));
    await vi.advanceTimersByTimeAsync(30_000);
    expect(JSON.parse(localStorage.getItem(timerKey)!)).toMatchObject({ startedAt: null, lastTick: 0, accumulated: 25 });
    expect(vi.getTimerCount()).toBe(0);
  });

  it.each([
    ['quit after 5 s, reopen 30 s later: still running', 5_000, 30_000, true, 35],
    ['quit after 25 s, reopen 2 minutes later: paused at the last heartbeat', 25_000, 120_000, false, 20],
  ])('%s', async (_name, runMs, closedMs, running, seconds) => {
    open();
    store!.apply((s) => startTimer(s, Date.now()));
    await vi.advanceTimersByTimeAsync(runMs);
    store!.stop();
    vi.setSystemTime(Date.now() + closedMs);
    open();
    const timer = state().timer;
    expect(timer.startedAt !== null).toBe(running);
    expect(Math.floor(timerSeconds(timer, Date.now()))).toBe(seconds);
  });

  it('the heartbeat writes only the stopwatch key, never the records or the backup file', async () => {
    const shell = fakeShell();
    localStorage.setItem(storeKey, stored({ notes: [note('a')] }));
    open();
    await vi.advanceTimersByTimeAsync(2000);
    const writes = shell.writes.length;
    const setItem = vi.spyOn(Storage.prototype, 'setItem');
    store!.apply((s) => startTimer(s, Date.now()));
    await vi.advanceTimersByTimeAsync(65_000);
    expect(setItem.mock.calls.map((c) => c[0])).toEqual(Array(7).fill(timerKey));
    expect(shell.writes).toHaveLength(writes);
  });

  it('keeps a run whose last heartbeat lies ahead (the clock was set back) running, and stores it so', () => {
    const t = Date.now();
    const ahead = { firstStart: t - 600_000, startedAt: t - 600_000, accumulated: 0, lastTick: t + 3_600_000, note: 'Site' };
    localStorage.setItem(timerKey, JSON.stringify(ahead));
    open();
    const expected = { firstStart: t - 600_000, startedAt: t, accumulated: 4200, lastTick: t, note: 'Site' };
    expect(state().timer).toEqual(expected);
    expect(JSON.parse(localStorage.getItem(timerKey)!)).toEqual(expected);
  });

  it('stores a stale run as paused at once at start', () => {
    const t = Date.now();
    localStorage.setItem(timerKey, JSON.stringify({ firstStart: t - 200_000, startedAt: t - 200_000, accumulated: 0, lastTick: t - 180_000, note: '' }));
    open();
    expect(JSON.parse(localStorage.getItem(timerKey)!)).toMatchObject({ startedAt: null, accumulated: 20 });
  });
});
