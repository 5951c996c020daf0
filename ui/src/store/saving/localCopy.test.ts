import { afterEach, describe, expect, it, vi } from 'vitest';
import { journalKey } from './journal';
import { beyondLocalQuota, LocalCopy, type LocalState } from './localCopy';
import { addNote, updateNote } from '../records/noteOperations';
import { storeKey } from './persistence';
import { StoreFileWriter } from './storeFile';
import { note, storeState } from '../records/testFixtures';
import type { Note, StoreState } from '../types';

// What a step does to the copy: a key typed (`wait`: the data folder keeps it meanwhile), a note added, the
// whole text written (at a pause), local storage filling up or getting room, and the data folder taking
// everything local storage refused.
type Step = 'key' | 'key, folder keeps it' | 'add' | 'full' | 'quota full' | 'room' | 'folder holds it';

function run(start: 'behind' | 'kept' | 'locked', steps: Step[]) {
  const writer = new StoreFileWriter();
  const copy = new LocalCopy(writer, () => {});
  let state: StoreState = storeState({ notes: [note('a')] });
  let revision = 0;
  let full = false;
  const original = Storage.prototype.setItem;
  vi.spyOn(Storage.prototype, 'setItem').mockImplementation(function (this: Storage, key: string, value: string) {
    if (full && (key === storeKey || key === journalKey)) throw new DOMException('full', 'QuotaExceededError');
    original.call(this, key, value);
  });
  copy.open(start);
  const seen: [LocalState, boolean][] = [];
  for (const step of steps) {
    if (step === 'quota full') full = true;
    else if (step === 'room') full = false;
    else if (step === 'full') {
      const whole = writer.slices(state, Infinity);
      whole.step();
      copy.writeFull(whole.text, whole.tag, revision);
    } else if (step === 'folder holds it') copy.dropStale(revision);
    else {
      const before = state;
      state = step === 'add' ? addNote(state, 1) : updateNote(state, 'a', { title: `t${++revision}` }, 1);
      revision++;
      // false: the whole text is needed now.
      const handled = copy.changed(before, state, revision, false, step === 'key, folder keeps it');
      seen.push([copy.state, handled]);
      continue;
    }
    seen.push([copy.state, copy.wantsFull]);
  }
  return { seen, text: localStorage.getItem(storeKey), journal: localStorage.getItem(journalKey), copy };
}

afterEach(() => {
  vi.restoreAllMocks();
  localStorage.clear();
});

describe('the local copy moves between its states', () => {
  // Each row: the start, the steps, and after each the state with, for a change, whether it was handled without
  // the whole text (else whether a full write is still wanted).
  it.each<[string, 'behind' | 'kept' | 'locked', Step[], [LocalState, boolean][]]>([
    ['a key before a full text of its own needs the whole text', 'kept', ['key'], [['kept', false]]],
    ['after a full text a key is a journal entry', 'kept', ['full', 'key'], [['kept', false], ['kept', true]]],
    ['an added note needs the whole text', 'kept', ['full', 'add'], [['kept', false], ['kept', false]]],
    ['a refused journal needs the whole text', 'kept', ['full', 'quota full', 'key'], [['kept', false], ['kept', false], ['kept', false]]],
    [
      'refused, a key waits for the pause, which writes once there is room',
      'kept',
      ['quota full', 'full', 'key', 'room', 'full'],
      [['kept', true], ['refused', true], ['refused', true], ['refused', true], ['kept', false]],
    ],
    ['behind, a key waits while the folder keeps it', 'behind', ['key, folder keeps it'], [['behind', true]]],
    ['behind, a key with no other copy needs the whole text', 'behind', ['key'], [['behind', false]]],
    ['behind, the full text brings the records', 'behind', ['full'], [['kept', false]]],
    ['behind and refused', 'behind', ['quota full', 'full'], [['behind', true], ['refused', true]]],
    ['locked takes nothing', 'locked', ['key', 'full'], [['locked', true], ['locked', false]]],
  ])('%s', (_name, start, steps, expected) => {
    expect(run(start, steps).seen).toEqual(expected);
  });

  it('a journal entry holds the changed record over the full text it names, and the next full text removes it', () => {
    const { journal, text } = run('kept', ['full', 'key']);
    expect(JSON.parse(journal!).changes.notes.set.map((n: { title: string }) => n.title)).toEqual(['t1']);
    expect(JSON.parse(text!).notes[0].title).toBe('a');
    vi.restoreAllMocks();
    expect(run('kept', ['full', 'key', 'full']).journal).toBeNull();
  });

  it('once the folder holds what local storage refused, the older local copy goes; before that it stays', () => {
    const kept = run('kept', ['full', 'quota full', 'full']);
    expect(kept.text).not.toBeNull();
    kept.copy.dropStale(-1);
    expect(localStorage.getItem(storeKey)).not.toBeNull();
    kept.copy.dropStale(0);
    expect([localStorage.getItem(storeKey), localStorage.getItem(journalKey)]).toEqual([null, null]);
  });

  it('refuses a move its table does not allow', () => {
    const copy = new LocalCopy(new StoreFileWriter(), () => {});
    copy.open('locked');
    expect(() => copy.open('kept')).toThrow('local copy: no way from locked to kept');
  });
});

describe('a whole text sure to be refused is known from the records, without the text', () => {
  // Notes holding only a body: each note's text is 11 characters more (`{"body":""}`); the room is 5 MiB, two
  // bytes a character beyond Latin-1.
  const records = (...bodies: unknown[]) => storeState({ notes: bodies.map((body) => ({ body }) as unknown as Note) });
  it.each<[string, StoreState, boolean]>([
    ['Latin-1 letters filling the room exactly: it may fit', records('c'.repeat(5242869)), false],
    ['one letter more', records('c'.repeat(5242870)), true],
    ['Turkish letters filling half the room', records('ş'.repeat(2621429)), false],
    ['one letter more', records('ş'.repeat(2621430)), true],
    ['one Turkish letter among Latin-1 ones beyond half the room', records('c'.repeat(2621440), 'ş'), true],
    ['an emoji (a pair of surrogates) likewise', records('c'.repeat(2621440), '😀'), true],
    ['a lone surrogate is escaped: the text stays within Latin-1', records('c'.repeat(2621440), '\ud800'), false],
    ['strings deep in members and lists count', records({ parts: ['c'.repeat(2621440), { more: 'c'.repeat(2621440) }] }), true],
    // 800,000 numbers of six digits, each with its comma: 5,600,001 characters without a string.
    ['numbers count too', records(Array.from({ length: 800000 }, () => 123456)), true],
    ['an object that says its own JSON counts for nothing', records({ toJSON: () => 1, big: 'c'.repeat(6000000) }), false],
  ])('%s', (_name, data, sure) => {
    expect(beyondLocalQuota(data)).toBe(sure);
  });

  it('a record replaced by a changed copy is measured anew', () => {
    const big = { body: 'ş'.repeat(2621430) } as unknown as Note;
    const data = storeState({ notes: [big] });
    expect(beyondLocalQuota(data)).toBe(true);
    expect(beyondLocalQuota({ ...data, notes: [{ ...big, body: 'ş' }] })).toBe(false);
    expect(beyondLocalQuota(data)).toBe(true);
  });
});
