import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { FileCopy, type FileState } from './fileCopy';
import { textTag } from './journal';
import { updateNote } from '../records/noteOperations';
import { backupFileName, backupPartFileName, journalFileName } from './persistence';
import { readDataFolder } from './storeStart';
import { dataOf, StoreFileWriter } from './storeFile';
import { note, storeState } from '../records/testFixtures';
import type { StoreData } from '../types';

// The data folder in memory; `full` refuses every write, as a disk without room does.
function folder(files: Record<string, string> = {}) {
  // `failPart`: the part of a whole write that finds the disk full.
  const state: { full: boolean; renameGate: Promise<void> | null; failPart: number; parts: number } = {
    full: false,
    renameGate: null,
    failPart: 0,
    parts: 0,
  };
  const invoke = vi.fn(async (cmd: string, args: { path: string; data?: string; append?: boolean; oldPath?: string; newPath?: string }) => {
    if (cmd === 'plugin:fs|mkdir' || cmd === 'plugin:fs|remove') {
      if (cmd === 'plugin:fs|remove') delete files[args.path];
      return null;
    }
    if (cmd === 'plugin:fs|read_text_file') {
      if (!(args.path in files)) throw `cannot read ${args.path}: No such file or directory`;
      return files[args.path];
    }
    if (cmd === 'plugin:fs|write_text_file') {
      if (args.path === backupPartFileName && ++state.parts === state.failPart) throw 'No space left on device';
      if (state.full) {
        // A refused append may leave part of its text behind.
        if (args.append) files[args.path] = (files[args.path] ?? '') + (args.data ?? '').slice(0, 7);
        throw 'No space left on device';
      }
      files[args.path] = (args.append ? (files[args.path] ?? '') : '') + (args.data ?? '');
      return null;
    }
    if (cmd === 'plugin:fs|rename') {
      if (state.renameGate) await state.renameGate;
      files[args.newPath!] = files[args.oldPath!];
      delete files[args.oldPath!];
      return null;
    }
    throw `unexpected ${cmd}`;
  });
  (globalThis as { __VELORA__?: unknown }).__VELORA__ = { invoke };
  return { files, state };
}

// A file copy over records the test changes; `states` is every state it entered.
function copyOver(data: StoreData) {
  const writer = new StoreFileWriter();
  let current = data;
  let revision = 0;
  const states: FileState[] = [];
  const whole = () => {
    const slices = writer.slices(current, Infinity);
    slices.step();
    return { text: slices.text, tag: slices.tag, data: current, revision };
  };
  const copy: FileCopy = new FileCopy({ current: () => ({ data: current, revision }), fullText: whole }, writer, () => states.push(copy.state));
  const change = (title: string) => {
    current = updateNote(current as never, 'a', { title }, 1);
    revision++;
    copy.changed();
  };
  return { copy, states, change, whole };
}

const records = () => dataOf(storeState({ notes: [note('a'), note('b')] }));
const settle = () => vi.advanceTimersByTimeAsync(0);
const titleInFolder = async () => {
  const read = await readDataFolder(Date.now(), () => {});
  return read.kind === 'records' ? (read.file.notes as { title: string }[])[0].title : read.kind;
};

beforeEach(() => {
  vi.useFakeTimers();
  vi.spyOn(console, 'warn').mockImplementation(() => {});
});

afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
  delete (globalThis as { __VELORA__?: unknown }).__VELORA__;
});

describe('the data-folder copy moves between its states', () => {
  type Step = 'change' | 'pause' | 'disk full' | 'room' | 'wait 3 s' | 'flush';
  // Each row: whether the start read a backup file of ours, the steps, and the states entered in order.
  it.each<[string, boolean, Step[], FileState[]]>([
    ['a change goes to the journal file at once', true, ['change'], ['kept', 'writing', 'kept']],
    ['with no text of ours, a change waits for the pause', false, ['change', 'pause'], ['kept', 'behind', 'writing', 'kept']],
    ['a pause with the journal holding lines writes the backup whole', true, ['change', 'pause'], ['kept', 'writing', 'kept']],
    [
      'a full disk refuses, a retry every few seconds goes through once there is room',
      true,
      ['disk full', 'change', 'wait 3 s', 'room', 'wait 3 s'],
      ['kept', 'writing', 'refused', 'kept'],
    ],
    ['a flush while refused tries once more', true, ['disk full', 'change', 'room', 'flush'], ['kept', 'writing', 'refused', 'kept']],
    [
      'with no text of ours and a full disk, the whole text is retried',
      false,
      ['disk full', 'change', 'pause', 'room', 'wait 3 s'],
      ['kept', 'behind', 'writing', 'refused', 'kept'],
    ],
  ])('%s', async (_name, found, steps, expected) => {
    const disk = folder();
    const data = records();
    const { copy, states, change, whole } = copyOver(data);
    if (found) {
      const text = JSON.stringify(data);
      disk.files[backupFileName] = text;
      copy.open({ tag: textTag(text), data, lines: 0, revision: 0 }, false);
    } else copy.open(null, false);
    copy.start();
    let n = 0;
    for (const step of steps) {
      if (step === 'change') change(`t${++n}`);
      if (step === 'pause') copy.writeWhole(whole());
      if (step === 'disk full') disk.state.full = true;
      if (step === 'room') disk.state.full = false;
      if (step === 'wait 3 s') await vi.advanceTimersByTimeAsync(3000);
      if (step === 'flush') await copy.flush();
      await settle();
    }
    expect(states).toEqual(expected);
    expect(await titleInFolder()).toBe(`t${n}`);
  });

  it('a line cut short by a full disk never counts, and the next line starts on its own', async () => {
    const disk = folder();
    const data = records();
    const text = JSON.stringify(data);
    disk.files[backupFileName] = text;
    const { copy, change } = copyOver(data);
    copy.open({ tag: textTag(text), data, lines: 0, revision: 0 }, false);
    copy.start();
    change('bir');
    await settle();
    disk.state.full = true;
    change('iki');
    await settle();
    expect(await titleInFolder()).toBe('bir');
    disk.state.full = false;
    await vi.advanceTimersByTimeAsync(3000);
    expect(await titleInFolder()).toBe('iki');
  });

  it('lines left over from an older backup file are not laid over a newer one', async () => {
    const disk = folder();
    const data = records();
    const text = JSON.stringify(data);
    disk.files[backupFileName] = text;
    disk.files[journalFileName] = `${JSON.stringify({ base: textTag('older text'), changes: { notes: { set: [note('a', { title: 'eski' })], removed: [] } } })}\n`;
    expect(await titleInFolder()).toBe('a');
  });

  // While the whole text is on its way, lines name both texts: whichever the folder holds at a kill, its lines
  // bring every change.
  it('a change during a whole write is kept whether or not the write ends', async () => {
    const disk = folder();
    const data = dataOf(storeState({ notes: [note('a', { body: 'ş'.repeat(200_000) })] }));
    const text = JSON.stringify(data);
    disk.files[backupFileName] = text;
    const { copy, change, whole } = copyOver(data);
    copy.open({ tag: textTag(text), data, lines: 1, revision: 0 }, false);
    copy.start();
    let release = () => {};
    disk.state.renameGate = new Promise<void>((resolve) => (release = resolve));
    change('önce');
    await settle();
    copy.writeWhole(whole());
    change('yazarken');
    await settle();
    // Killed with the new text still in its part file: the old backup file and every line.
    const beforeRename = { ...disk.files };
    expect(beforeRename[backupPartFileName]).toBeDefined();
    folder(beforeRename);
    expect(await titleInFolder()).toBe('yazarken');
    // Ended: the new backup file and the lines sent since its text was taken.
    folder(disk.files);
    release();
    await settle();
    expect([disk.files[backupPartFileName], JSON.parse(disk.files[backupFileName]).notes[0].title]).toEqual([undefined, 'önce']);
    // The mark of the new text and the one line sent since it was taken.
    expect(disk.files[journalFileName].trim().split('\n').filter((line) => line.includes('"changes"'))).toHaveLength(1);
    expect(await titleInFolder()).toBe('yazarken');
  });

  it('a whole write refused part of the way removes its part file', async () => {
    const disk = folder();
    const data = dataOf(storeState({ notes: [note('a', { body: 'ş'.repeat(200_000) })] }));
    const { copy, whole } = copyOver(data);
    copy.open(null, true);
    copy.start();
    disk.state.failPart = 2;
    copy.writeWhole(whole());
    await settle();
    expect([disk.files[backupPartFileName], disk.files[backupFileName], copy.state]).toEqual([undefined, undefined, 'refused']);
  });
});
