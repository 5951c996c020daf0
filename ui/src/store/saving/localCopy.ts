// Local storage's copy of the records: the whole text under `velora:v1` and, since its last full write, one journal
// entry under `velora:v1:journal` that each change rewrites. A change that adds or moves records, one that cannot
// be said by id, or one made before the copy has a full text of its own, writes the whole text at once (while
// refused, or behind with the data folder taking the change, it waits for the pause instead); otherwise the whole
// text follows at the store's next pause.
import { readLocal, removeLocal, writeLocalOutcome } from '../../desktop/localStore';
import { warmBodyTags } from './bodySplice';
import { JournalChanges, journalKey, textTag, readJournalEntry } from './journal';
import { loadStoredData, storeKey, type StoredRecords } from './persistence';
import { dataOf, type StoreFileWriter } from './storeFile';
import type { StoreData } from '../types';

// Where the copy is:
//   closed   the store does not save yet
//   behind   it lacks the records (a start from the data folder); the next full write brings them
//   kept     it holds every change: its full text with the journal over it
//   refused  local storage refused the last write, or is sure to refuse it; the whole text is tried again at each
//            pause where it may fit
//   locked   it holds an unusable text that exists nowhere else: it is never written over
export type LocalState = 'closed' | 'behind' | 'kept' | 'refused' | 'locked';

export const localMoves: Readonly<Record<LocalState, readonly LocalState[]>> = {
  closed: ['behind', 'kept', 'locked'],
  behind: ['kept', 'refused'],
  kept: ['refused'],
  refused: ['kept'],
  locked: [],
};

// The change number of the full text in `velora:v1`, with the tag of the text it was written for, so a number
// left from another text (a stop between the two writes) is never taken for this one.
export const seqKey = 'velora:v1:seq';

function fullSeq(tag: string): number {
  const text = readLocal(seqKey);
  if (!text) return 0;
  try {
    const mark = JSON.parse(text) as { tag?: unknown; seq?: unknown };
    return mark.tag === tag && typeof mark.seq === 'number' && Number.isSafeInteger(mark.seq) && mark.seq > 0 ? mark.seq : 0;
  } catch {
    return 0;
  }
}

// What `velora:v1` held at start, with its journal laid over the records, and the newest change it holds (0 when
// it holds no number: a store from before numbers were kept, or a number left from another text).
export type LocalRead = Exclude<StoredRecords, { kind: 'records' }> | { kind: 'records'; data: StoreData; seq: number };

export function readLocalCopy(): LocalRead {
  const text = readLocal(storeKey);
  const stored = loadStoredData(text);
  if (stored.kind !== 'records') return stored;
  if (!text) return { kind: 'none' };
  const tag = textTag(text);
  const seq = fullSeq(tag);
  // Changes made after the last full write: laid over it once, and written in full with the start's save.
  const entry = readJournalEntry(stored.data, readLocal(journalKey), tag);
  if (entry === null) return { kind: 'records', data: stored.data, seq };
  return { kind: 'records', data: entry.data, seq: Math.max(seq, entry.seq) };
}

// The web view's local storage holds 5 MiB of keys and values per origin, a text with any character beyond Latin-1
// counting two bytes a character.
const localQuotaBytes = 5 * 1024 * 1024;

// What the whole text is sure to hold, known without building it: at least the characters of its records' JSON
// without escapes (which only add to it), and each character beyond Latin-1 in their strings but a lone
// surrogate, which is escaped. An object that says its own JSON (or a boxed primitive) may say less than it holds:
// it counts for nothing.
const wideChar = /[\u0100-\ud7ff\ue000-\uffff]|[\ud800-\udbff][\udc00-\udfff]/;

const saysItsOwnJson = (value: object) =>
  typeof (value as { toJSON?: unknown }).toJSON === 'function' || value instanceof String || value instanceof Number || value instanceof Boolean;

// Members and items JSON leaves out (or writes as null): counted as nothing.
const leftOut = (value: unknown) => value === undefined || typeof value === 'function' || typeof value === 'symbol';

function jsonChars(value: unknown): number {
  if (typeof value === 'string') return value.length + 2;
  if (typeof value === 'number') return Number.isFinite(value) ? String(value).length : 4;
  if (typeof value === 'boolean') return value ? 4 : 5;
  if (value === null) return 4;
  if (typeof value !== 'object' || saysItsOwnJson(value)) return 0;
  // Brackets, and a comma between two items or members; a member's name is quoted and followed by a colon.
  let chars = 2;
  let count = 0;
  if (Array.isArray(value)) {
    for (const item of value) chars += jsonChars(item);
    count = value.length;
  } else {
    const members = value as Record<string, unknown>;
    for (const key of Object.keys(members)) {
      const item = members[key];
      if (leftOut(item)) continue;
      chars += key.length + 3 + jsonChars(item);
      count++;
    }
  }
  return chars + Math.max(0, count - 1);
}

// Visits the strings a value's JSON text holds, until `visit` says stop (true).
function someString(value: unknown, visit: (text: string) => boolean): boolean {
  if (typeof value === 'string') return visit(value);
  if (typeof value !== 'object' || value === null || saysItsOwnJson(value)) return false;
  return (Array.isArray(value) ? value : Object.values(value)).some((item) => someString(item, visit));
}

interface RecordFloor {
  chars: number;
  // Known once asked for: only a store between half the room and all of it needs the scan.
  wide?: boolean;
}

// Records are replaced, never changed in place: a record's floor is kept by identity, so a pause after a key
// measures only the changed record again.
const recordFloors = new WeakMap<object, RecordFloor>();

function floorOf(record: unknown): RecordFloor {
  if (typeof record !== 'object' || record === null) return { chars: jsonChars(record) };
  let floor = recordFloors.get(record);
  if (floor === undefined) {
    floor = { chars: jsonChars(record) };
    recordFloors.set(record, floor);
  }
  return floor;
}

function isWide(record: unknown, floor: RecordFloor): boolean {
  floor.wide ??= someString(record, (text) => wideChar.test(text));
  return floor.wide;
}

// Whether local storage is sure to refuse the whole text of these records, so that building it only to try would
// cost a copy of the whole store for nothing. When unsure, the text is tried.
export function beyondLocalQuota(data: StoreData): boolean {
  const records = (Object.values(dataOf(data)) as unknown[][]).flat();
  const floors = records.map(floorOf);
  const chars = floors.reduce((sum, floor) => sum + floor.chars, 0);
  if (chars > localQuotaBytes) return true;
  return chars * 2 > localQuotaBytes && records.some((record, i) => isWide(record, floors[i]));
}

export class LocalCopy {
  private stateValue: LocalState = 'closed';
  // The tag of the full text in `velora:v1` that the journal applies to; null while there is none of ours.
  private base: string | null = null;
  private readonly journal = new JournalChanges();
  // Changes since the last full text reached `velora:v1`.
  private unsavedValue = true;
  // The latest change the copy holds.
  private heldValue = -1;
  // The change local storage first refused, and whether the stale copy from before it is gone.
  private refusedAt = 0;
  private staleDropped = false;

  constructor(
    private readonly file: StoreFileWriter,
    private readonly onChange: () => void,
  ) {}

  get state(): LocalState {
    return this.stateValue;
  }

  get held(): number {
    return this.heldValue;
  }

  // Whether the next pause has a full text to write here.
  get wantsFull(): boolean {
    return this.unsavedValue && this.stateValue !== 'locked' && this.stateValue !== 'closed';
  }

  private enter(next: LocalState): void {
    if (next === this.stateValue) return;
    if (!localMoves[this.stateValue].includes(next)) throw new Error(`local copy: no way from ${this.stateValue} to ${next}`);
    this.stateValue = next;
    this.onChange();
  }

  open(start: 'behind' | 'kept' | 'locked'): void {
    this.enter(start);
  }

  // Local storage is sure to refuse the whole text of the records at `revision`: the copy moves as after a refused
  // write, without the text built only to be refused. `afresh`: the keys go first, as that write would remove them.
  refusedUnbuilt(revision: number, afresh = false): void {
    if (this.stateValue === 'locked' || this.stateValue === 'closed') return;
    if (afresh) this.removeKeys();
    this.refused(revision);
  }

  private refused(revision: number): void {
    if (this.stateValue !== 'refused') {
      this.refusedAt = revision;
      this.staleDropped = false;
    }
    this.enter('refused');
  }

  private removeKeys(): void {
    removeLocal(journalKey);
    removeLocal(seqKey);
    removeLocal(storeKey);
  }

  // One change of the collections. `canWait`: another copy keeps it meanwhile, so a copy without its own full text
  // may wait for the pause. Returns false when the whole text is needed now (the caller builds it).
  changed(before: StoreData, after: StoreData, revision: number, full: boolean, canWait: boolean): boolean {
    this.unsavedValue = true;
    if (this.stateValue === 'locked' || this.stateValue === 'closed') return true;
    // Refused: trying the whole text again at every key would make each key pay for a write of the whole store.
    // The data folder takes the change; local storage is tried again at the next pause.
    if (this.stateValue === 'refused' && !full) return true;
    if (this.stateValue === 'behind' && canWait && !full) return true;
    // Adds and moves write the whole text here: local storage holds at most a few megabytes, and a reader of the
    // key sees them at once. The data folder, which may hold far more, takes them as journal entries.
    if (full || this.base === null || !this.journal.record(before, after, false)) return false;
    const text = this.journal.text(this.base, revision, (record) => this.file.recordText(record));
    warmBodyTags(this.journal.edited());
    // However large the entry (a note with pasted images), it is the changed record: never the whole store.
    if (writeLocalOutcome(journalKey, text) !== 'ok') return false;
    this.heldValue = revision;
    this.enter('kept');
    return true;
  }

  // A finished full text and its tag to `velora:v1`. `afresh`: the keys are removed first, so that a storage that
  // answers with values it could not keep writes them again (a value set to what it holds may be no write at all);
  // a stop in between leaves local storage empty, and the next start reads the data folder.
  writeFull(text: string, tag: string, revision: number, afresh = false): void {
    if (this.stateValue === 'locked' || this.stateValue === 'closed') return;
    if (afresh) this.removeKeys();
    if (writeLocalOutcome(storeKey, text) !== 'ok') {
      this.refused(revision);
      return;
    }
    this.base = tag;
    // Without its number the text counts as older than any numbered copy, never newer: a refused write of the
    // number only makes the next start prefer the data folder.
    writeLocalOutcome(seqKey, JSON.stringify({ tag, seq: revision }));
    // The journal names the text it was written over; removing it only tidies up.
    removeLocal(journalKey);
    this.journal.clear();
    this.unsavedValue = false;
    this.heldValue = revision;
    this.enter('kept');
  }

  // A change whose save threw: the next change writes the full text, whatever the journal held in memory.
  forgetJournal(): void {
    this.journal.clear();
    this.base = null;
  }

  // Once the data folder holds what local storage refused (`fileHeld`, the latest change it holds), the older
  // local copy (and the journal over it) goes, so that the next start reads the data folder.
  dropStale(fileHeld: number): void {
    if (this.stateValue !== 'refused' || this.staleDropped || fileHeld < this.refusedAt) return;
    this.staleDropped = true;
    removeLocal(storeKey);
    removeLocal(journalKey);
    removeLocal(seqKey);
    this.forgetJournal();
  }
}
