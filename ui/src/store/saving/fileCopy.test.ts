import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { FileCopy, type FileState } from './fileCopy';
import { journalMark, textTag } from './journal';
import { updateNote } from '../records/noteOperations';
import { backupFileName, backupPartFileName, journalFileName } from './persistence';
import { readDataFolder } from './storeStart';
import { dataOf, StoreFileWriter } from './storeFile';
import { note, storeState } from '../records/testFixtures';
import type { StoreData } from '../types';

// The data folder in memory; `full` refuses every write, as a disk without room does.
function folder(files: Record<string, string> = {}) {
  // `failPart`: the part of a whole write that finds the disk full.
  // `notPlain`: names where something other than a plain file stands (a link, a FIFO, a directory); the shell
  // refuses them but lets a rename move them aside.
  const state: { full: boolean; renameGate: Promise<void> | null; failPart: number; parts: number; notPlain: Set<string> } = {
    full: false,
    renameGate: null,
    failPart: 0,
    parts: 0,
    notPlain: new Set(),
  };
  const invoke = vi.fn(async (cmd: string, args: { path: string; data?: string; append?: boolean; oldPath?: string; newPath?: string }) => {
    if (cmd === 'plugin:fs|rename' && state.notPlain.delete(args.oldPath!)) {
      files[args.newPath!] = '(the entry set aside)';
      return null;
    }
    if (state.notPlain.has(args.path)) throw `not a plain file: ${args.path}`;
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
  const apply = (edit: (data: StoreData) => StoreData) => {
    current = edit(current);
    revision++;
    copy.changed();
  };
  const change = (title: string) => apply((data) => updateNote(data as never, 'a', { title }, 1));
  return { copy, states, change, apply, whole };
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

  // A restored store may hold two records of one id: a change among them cannot be said as a line, so the whole
  // text must bring it, and only once it is in the folder does the copy hold it.
  it('a change no line can say reaches the folder whole, and counts only once it is there', async () => {
    const disk = folder();
    const data = dataOf(storeState({ notes: [note('a'), note('b'), note('b', { title: 'ikinci' })] }));
    const text = JSON.stringify(data);
    disk.files[backupFileName] = text;
    const { copy, apply, states } = copyOver(data);
    copy.open({ tag: textTag(text), data, lines: 0, revision: 0 }, false);
    copy.start();
    apply((d) => ({ ...d, notes: d.notes.map((n, i) => (i === 2 ? { ...n, title: 'üçüncü' } : n)) }));
    await settle();
    expect((JSON.parse(disk.files[backupFileName]).notes as { title: string }[]).map((n) => n.title)).toEqual(['a', 'b', 'üçüncü']);
    expect([copy.held, states.at(-1)]).toEqual([1, 'kept']);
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

describe('the journal file stays whole lines within its bound', () => {
  const line = (title: string) => `${JSON.stringify({ base: 'x', seq: 1, changes: { notes: { set: [note('a', { title })], removed: [] } } })}`;

  it.each<[string, number, (lines: number, chars: number) => boolean]>([
    // [name, characters of the note not typed into, what the journal held when the whole write began]
    ['2,000 lines', 4_000_000, (lines) => lines === 2000],
    ['a quarter of the backup text', 1_000_000, (lines, chars) => lines < 2000 && chars > 250_000 && chars < 251_000],
  ])('past %s, the backup is written whole between two keys, with no pause', async (_name, bodyChars, bound) => {
    const disk = folder();
    // The bulk sits in a note that is not typed into, so each line stays small.
    const data = dataOf(storeState({ notes: [note('a'), note('b', { body: 'x'.repeat(bodyChars) })] }));
    const text = JSON.stringify(data);
    disk.files[backupFileName] = text;
    const { copy, change } = copyOver(data);
    copy.open({ tag: textTag(text), data, lines: 0, revision: 0 }, false);
    copy.start();
    let held = '';
    for (let i = 0; i < 2100 && disk.files[backupFileName] === text; i++) {
      held = disk.files[journalFileName] ?? '';
      change(`t${i}`.padEnd(100, '.'));
      await settle();
    }
    const lines = held.split('\n').filter((l) => l.includes('"changes"'));
    // The line that passed the bound went in first; the whole write followed at once.
    expect(bound(lines.length + 1, held.length + lines[0].length + 1)).toBe(true);
    expect(disk.files[journalFileName].split('\n').filter((l) => l.includes('"changes"'))).toHaveLength(0);
  });

  it('a journal found ending inside a line is ended before the next change goes after it', async () => {
    const disk = folder();
    const data = records();
    const text = JSON.stringify(data);
    disk.files[backupFileName] = text;
    disk.files[journalFileName] = `${journalMark(textTag(text), 1)}${line('yarım').slice(0, 40)}`;
    const read = await readDataFolder(Date.now(), () => {});
    expect(read.kind === 'records' && read.torn).toBe(true);
    const { copy, change } = copyOver(data);
    copy.open({ tag: textTag(text), data, lines: 2, revision: 1, torn: true }, false);
    copy.start();
    change('tutuldu');
    await settle();
    expect(await titleInFolder()).toBe('tutuldu');
  });

  it('lines naming another backup text are written aside, never dropped', async () => {
    const disk = folder();
    const text = JSON.stringify(records());
    const foreign = line('başka');
    disk.files[backupFileName] = text;
    disk.files[journalFileName] = `${foreign}\n`;
    const read = await readDataFolder(new Date(2026, 0, 2, 3, 4, 5, 6).getTime(), () => {});
    expect(read.kind === 'records' && read.setAside).toBe('data-journal-aside-20260102-030405-006.jsonl');
    expect(disk.files['data-journal-aside-20260102-030405-006.jsonl']).toBe(`${foreign}\n`);
  });

  it('a mark of another backup text is no change and is not set aside', async () => {
    const disk = folder();
    disk.files[backupFileName] = JSON.stringify(records());
    disk.files[journalFileName] = journalMark(textTag('a newer text that never took its place'), 7);
    const read = await readDataFolder(Date.now(), () => {});
    expect(read.kind === 'records' && [read.setAside, read.seq]).toEqual([null, 0]);
  });

  it.each([
    ['data-journal.jsonl', 'data-journal-aside-20260102-030405-006.jsonl'],
    ['data-backup.json.part', 'data-backup-part-aside-20260102-030405-006'],
  ])('%s that is not a plain file is moved aside and the start goes on from the backup file', async (name, aside) => {
    const disk = folder();
    disk.files[backupFileName] = JSON.stringify(records());
    disk.state.notPlain.add(name);
    const read = await readDataFolder(new Date(2026, 0, 2, 3, 4, 5, 6).getTime(), () => {});
    expect(read.kind).toBe('records');
    expect(disk.files[aside]).toBe('(the entry set aside)');
    expect(disk.state.notPlain.size).toBe(0);
    // The journal's new name is said; the part file held nothing of use.
    expect(read.kind === 'records' && read.setAside).toBe(name === journalFileName ? aside : null);
  });
});

describe('a long body goes to the journal file as its change', () => {
  const picture = `<p>ilk</p><img src="data:image/png;base64,${'Qk'.repeat(1_000_000)}"><p>son</p>`;
  const typeAt = (at: number, text: string, cut = 0) => (data: StoreData) => {
    const body = (data.notes[0] as { body: string }).body;
    return updateNote(data as never, 'a', { body: body.slice(0, at) + text + body.slice(at + cut) }, 1) as StoreData;
  };
  const bodyInFolder = async () => {
    const read = await readDataFolder(Date.now(), () => {});
    return read.kind === 'records' ? (read.file.notes as { body: string }[])[0].body : read.kind;
  };

  it('a start lays the chain of lines over the backup, also across a whole write, and drops a torn last line', async () => {
    const disk = folder();
    const data = dataOf(storeState({ notes: [note('a', { body: picture }), note('b')] }));
    const text = JSON.stringify(data);
    disk.files[backupFileName] = text;
    const { copy, apply, whole } = copyOver(data);
    copy.open({ tag: textTag(text), data, lines: 0, revision: 0 }, false);
    copy.start();
    const keys: [number, string, number][] = [[3, 'a', 0], [4, 'b', 0], [picture.length - 4, 'ş', 0], [0, '😀', 0], [10, '', 3]];
    const bodies: string[] = [];
    let current = data;
    for (const [at, typed, cut] of keys) {
      const before = disk.files[journalFileName] ?? '';
      apply((d) => (current = typeAt(at, typed, cut)(d)));
      await settle();
      bodies.push((current.notes[0] as { body: string }).body);
      // Bytes to the folder a key: the typed text and the line's frame, whatever the body's size.
      expect(new TextEncoder().encode(disk.files[journalFileName].slice(before.length)).length).toBeLessThan(typed.length + 4096);
    }
    expect(await bodyInFolder()).toBe(bodies.at(-1));

    // A whole write, then keys over the new backup text: its lines name that text.
    copy.writeWhole(whole());
    await settle();
    expect(disk.files[backupFileName]).toContain('😀');
    for (const [at, typed] of [[5, 'x'], [6, 'y']] as const) {
      apply((d) => (current = typeAt(at, typed)(d)));
      await settle();
      bodies.push((current.notes[0] as { body: string }).body);
    }
    expect(await bodyInFolder()).toBe(bodies.at(-1));

    // The app killed inside the last line: the start stands at the key before it.
    const journal = disk.files[journalFileName];
    disk.files[journalFileName] = journal.slice(0, journal.length - 20);
    expect(await bodyInFolder()).toBe(bodies.at(-2));
    // A damaged line in the middle: the lines after it splice a body the start does not have, so none is laid over.
    const lines = journal.split('\n');
    const last = lines.length - 2;
    disk.files[journalFileName] = [...lines.slice(0, last - 1), lines[last - 1].slice(0, 30), ...lines.slice(last)].join('\n');
    expect(await bodyInFolder()).toBe(bodies.at(-3));
  });
});
