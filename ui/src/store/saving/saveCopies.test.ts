import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { journalKey, textTag } from './journal';
import { seqKey } from './localCopy';
import { backupFileName, storeKey } from './persistence';
import { SaveCopies, type CopiesPlan } from './saveCopies';
import { dataOf, StoreFileWriter } from './storeFile';
import { note, storeState } from '../records/testFixtures';
import type { Note, StoreData } from '../types';

// Local storage as the web view keeps it: 5 MiB of keys and values per origin, a text with a character beyond
// Latin-1 counting two bytes a character.
function webViewStorage() {
  const items = new Map<string, { value: string; bytes: number }>();
  const bytes = (text: string) => text.length * (/[\u0100-\uffff]/.test(text) ? 2 : 1);
  vi.spyOn(Storage.prototype, 'getItem').mockImplementation((key: string) => items.get(key)?.value ?? null);
  vi.spyOn(Storage.prototype, 'removeItem').mockImplementation((key: string) => void items.delete(key));
  vi.spyOn(Storage.prototype, 'setItem').mockImplementation((key: string, value: string) => {
    const item = { value, bytes: bytes(key) + bytes(value) };
    const others = [...items].reduce((sum, [other, { bytes: size }]) => (other === key ? sum : sum + size), 0);
    if (others + item.bytes > 5242880) throw new DOMException('full', 'QuotaExceededError');
    items.set(key, item);
  });
}

// The shell's file service over a map of files; `refuse` fails every write, as a full disk does.
function folder(files: Record<string, string>) {
  const disk = { files, refuse: false, wholeWrites: 0 };
  const invoke = vi.fn(async (cmd: string, args: { path: string; data?: string; append?: boolean; oldPath?: string; newPath?: string }) => {
    if (cmd === 'plugin:fs|mkdir') return null;
    if (disk.refuse) throw 'No space left on device';
    if (cmd === 'plugin:fs|write_text_file') files[args.path] = (args.append ? (files[args.path] ?? '') : '') + (args.data ?? '');
    else if (cmd === 'plugin:fs|rename') {
      files[args.newPath!] = files[args.oldPath!];
      delete files[args.oldPath!];
    } else if (cmd === 'plugin:fs|remove') delete files[args.path];
    else throw `unexpected ${cmd}`;
    if ((cmd === 'plugin:fs|write_text_file' && args.path === backupFileName) || args.newPath === backupFileName) disk.wholeWrites++;
    return null;
  });
  (globalThis as { __VELORA__?: unknown }).__VELORA__ = { invoke };
  return disk;
}

const notes = (count: number, body: string) => Array.from({ length: count }, (_, i) => note(`n${i}`, { body }));
// 300 notes of 9,000 letters: about 2.7 M characters, beyond the room at two bytes a character, within it at one.
const turkish = () => notes(300, 'ş'.repeat(9000));
const latin = () => notes(300, 'c'.repeat(9000));
// 600 such notes: beyond the room at one byte a character too.
const latinLarge = () => notes(600, 'c'.repeat(9000));
// A lone surrogate is escaped in the text, which stays within Latin-1.
const latinWithLoneSurrogate = () => [...latin(), note('odd', { body: '\ud800' })];
// 100 notes: within the room at two bytes a character.
const turkishSmall = () => notes(100, 'ş'.repeat(9000));

// A start from the data folder that holds these notes (its backup file, no journal), the copies running.
function startFromFolder(start: Note[]) {
  let data: StoreData = dataOf(storeState({ notes: start }));
  let revision = 1;
  const text = JSON.stringify(data);
  const disk = folder({ [backupFileName]: text });
  const writer = new StoreFileWriter();
  const builds = vi.spyOn(writer, 'slices');
  const copies = new SaveCopies({ current: () => ({ data, revision }), saving: () => true }, writer, true, () => {});
  const plan: CopiesPlan = { local: 'behind', file: { kind: 'found', tag: textTag(text), data, lines: 0, revision, torn: false }, write: 'sliced' };
  copies.open(plan, () => {});
  copies.start();
  const storeTries = () => vi.mocked(Storage.prototype.setItem).mock.calls.filter(([key]) => key === storeKey).length;
  return {
    copies,
    disk,
    builds,
    storeTries,
    // One change of the notes; `full` when notes come or go.
    change(edit: (current: Note[]) => Note[]) {
      const before = data;
      const next = edit(data.notes);
      data = { ...data, notes: next };
      revision++;
      copies.changed(before, data, revision, next.length !== before.notes.length);
    },
    // What the next pause builds and tries, from the counts before it.
    async pause() {
      const [built, tried, written] = [builds.mock.calls.length, storeTries(), disk.wholeWrites];
      await vi.advanceTimersByTimeAsync(2100);
      return { builds: builds.mock.calls.length - built, tries: storeTries() - tried, folderWrites: disk.wholeWrites - written, local: copies.facts().local };
    },
  };
}

beforeEach(() => {
  vi.useFakeTimers();
  webViewStorage();
});

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
  delete (globalThis as { __VELORA__?: unknown }).__VELORA__;
});

describe('a pause builds the whole text only for a copy that may take it', () => {
  // Each row: the notes, whether the folder refuses writes (then it wants no whole text at the pause), and what
  // the pause after a key does: texts built, tries of local storage's key, whole writes of the backup file, and
  // where the local copy ends.
  it.each<[string, () => Note[], boolean, { builds: number; tries: number; folderWrites: number; local: string }]>([
    ['Turkish letters beyond the room, the folder full: nothing is built', turkish, true, { builds: 0, tries: 0, folderWrites: 0, local: 'refused' }],
    ['Latin-1 letters beyond the room, the folder full: nothing is built', latinLarge, true, { builds: 0, tries: 0, folderWrites: 0, local: 'refused' }],
    ['Latin-1 letters within the room, the folder full: built and kept', latin, true, { builds: 1, tries: 1, folderWrites: 0, local: 'kept' }],
    ['a lone surrogate among Latin-1 letters: built and kept', latinWithLoneSurrogate, true, { builds: 1, tries: 1, folderWrites: 0, local: 'kept' }],
    ['Turkish letters within the room, the folder full: built and kept', turkishSmall, true, { builds: 1, tries: 1, folderWrites: 0, local: 'kept' }],
    ['Turkish letters beyond the room, the folder taking writes: built for the folder alone', turkish, false, { builds: 1, tries: 0, folderWrites: 1, local: 'refused' }],
  ])('%s', async (_name, records, folderFull, expected) => {
    const run = startFromFolder(records());
    // The start's own pause writes the records back to the folder.
    await vi.advanceTimersByTimeAsync(3000);
    run.disk.refuse = folderFull;
    run.change(([first, ...rest]) => [{ ...first, title: 'degisti' }, ...rest]);
    expect(await run.pause()).toEqual(expected);
  });

  it("the start's own pause writes the folder's records back, and offers local storage only a text that may fit", async () => {
    for (const [records, tries, local] of [
      [turkish, 0, 'refused'],
      [latin, 1, 'kept'],
    ] as const) {
      const run = startFromFolder(records());
      expect(run.copies.facts().local).toBe(tries === 0 ? 'refused' : 'behind');
      expect(await run.pause()).toEqual({ builds: 1, tries, folderWrites: 1, local });
      run.copies.stop();
      vi.restoreAllMocks();
      webViewStorage();
    }
  });

  // A store beyond the room whose notes go, or whose bodies are emptied, gets its local copy back: at once when notes
  // go (the whole text follows such a change), else at the next pause. Counted from before the change.
  it.each<[string, (records: Note[]) => Note[]]>([
    ['notes removed', (records) => records.slice(0, 100)],
    ['bodies emptied', (records) => records.map((n, i) => (i < 200 ? { ...n, body: '' } : n))],
  ])('a store that shrank within the room gets its local copy back: %s', async (_name, shrink) => {
    const run = startFromFolder(turkish());
    await vi.advanceTimersByTimeAsync(3000);
    expect(run.copies.facts().local).toBe('refused');
    run.disk.refuse = true;
    const [built, tried] = [run.builds.mock.calls.length, run.storeTries()];
    run.change(shrink);
    await vi.advanceTimersByTimeAsync(2100);
    expect([run.builds.mock.calls.length - built, run.storeTries() - tried, run.copies.facts().local]).toEqual([1, 1, 'kept']);
    expect(JSON.parse(localStorage.getItem(storeKey)!).notes.filter((n: Note) => n.body !== '')).toHaveLength(100);
    // Grown beyond the room again by an added note, nothing is built for local storage, at once or at the pause.
    run.change(() => [...turkish(), note('new')]);
    expect(await run.pause()).toEqual({ builds: 0, tries: 0, folderWrites: 0, local: 'refused' });
  });

  // The folder refuses a key's journal line, then has room again: local storage is written afresh, the keys removed
  // first, only with a text that may fit. Each row: the notes, then what local storage holds after (the notes of
  // its text, its journal) and the tries of its key since the folder refused.
  it.each<[string, () => Note[], [number | null, string | null], number]>([
    ['beyond the room: the keys go, nothing is tried', turkish, [null, null], 0],
    ['within the room: written afresh', turkishSmall, [100, null], 2],
  ])('the folder getting room again: %s', async (_name, records, holds, tries) => {
    const run = startFromFolder(records());
    await vi.advanceTimersByTimeAsync(3000);
    localStorage.setItem(storeKey, '{"old":1}');
    localStorage.setItem(seqKey, '{"tag":"x","seq":1}');
    run.disk.refuse = true;
    run.change(([first, ...rest]) => [{ ...first, title: 'degisti' }, ...rest]);
    await vi.advanceTimersByTimeAsync(100);
    expect(run.copies.facts().file).toBe('refused');
    const tried = run.storeTries();
    run.disk.refuse = false;
    await vi.advanceTimersByTimeAsync(3100);
    expect(run.copies.facts().file).not.toBe('refused');
    const stored = localStorage.getItem(storeKey);
    expect([stored === null ? null : JSON.parse(stored).notes.length, localStorage.getItem(journalKey)]).toEqual(holds);
    expect(run.storeTries() - tried).toBe(tries);
  });

  it('a body grown beyond the room, then a flush: the text is built once, for the folder, never offered to local storage', async () => {
    const run = startFromFolder(turkishSmall());
    await vi.advanceTimersByTimeAsync(3000);
    expect(run.copies.facts().local).toBe('kept');
    const [built, tried] = [run.builds.mock.calls.length, run.storeTries()];
    // A pasted text three times as long as the rest of the store: its journal entry is refused.
    run.change(([first, ...rest]) => [{ ...first, body: 'ş'.repeat(2700000) }, ...rest]);
    await run.copies.flush();
    expect([run.builds.mock.calls.length - built, run.storeTries() - tried, run.copies.facts().local]).toEqual([1, 0, 'refused']);
    expect(JSON.parse(run.disk.files[backupFileName]).notes[0].body).toHaveLength(2700000);
  });
});
