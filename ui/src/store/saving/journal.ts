// Journal entries: the changes since the last full write of a copy, so that a key press writes about the changed
// record instead of the whole store. Local storage keeps one entry under a key of its own, rewritten at each change;
// the data folder keeps a file of entries, one a line, appended at each change. An entry holds the replaced records
// by collection and id and the ids of removed records; a collection whose records were added or moved also gets its
// whole order of ids, with the new records among the replaced ones. An entry names the full text (or texts) it
// applies to by length and hash, so an entry left over from an older full text is never laid over a newer one, and
// carries its change number (`seq`, which only grows across runs), so a start can tell which copy is newer. A line
// with a base and a number but no changes is a mark: the full text with that tag holds every change up to that
// number. An entry names each id once. Applying an entry twice gives what applying it once gives: a stop between a
// journal write and the full write loses nothing.
import { isRecord } from '../../base/looseRecord';
import { soundRecord } from '../records/recordMembers';
import { collectionNames, parseStoreObject } from './storeFile';
import type { CollectionName, StoreData } from '../types';

export const journalKey = 'velora:v1:journal';

type Id = string | number;

export { textTag } from './textHash';

function idOf(record: unknown): Id | undefined {
  if (!isRecord(record)) return undefined;
  const id = record.id;
  return typeof id === 'string' || typeof id === 'number' ? id : undefined;
}

// Ids of both types share one map: the number 1 and the text "1" are different records.
function keyOf(id: Id): string {
  return typeof id === 'number' ? `#${id}` : `$${id}`;
}

function isUnique(items: readonly unknown[], id: Id): boolean {
  let seen = 0;
  for (const item of items) if (idOf(item) === id && ++seen > 1) return false;
  return seen === 1;
}

// A test of whether an id stands once in items. One or two look-ups scan the list (a key press changes one record);
// a change of many records counts every id once, so a bulk change costs the length of the list, not its square.
function uniqueIn(items: readonly unknown[], lookUps: number): (id: Id) => boolean {
  if (lookUps <= 2) return (id) => isUnique(items, id);
  const counts = new Map<string, number>();
  for (const item of items) {
    const id = idOf(item);
    if (id !== undefined) counts.set(keyOf(id), (counts.get(keyOf(id)) ?? 0) + 1);
  }
  return (id) => counts.get(keyOf(id)) === 1;
}

interface CollectionChanges {
  set: Map<string, unknown>;
  removed: Map<string, Id>;
  // The ids in their order, once records were added or moved; it also says which ones are gone.
  order: Id[] | null;
}

// What one change did to one collection.
interface Diff {
  set: [Id, unknown][];
  gone: Id[];
  order: Id[] | null;
}

// The pending changes, gathered change by change from the records before and after it. A change that meets
// repeated or missing ids cannot be said by id: the caller writes the full text instead.
export class JournalChanges {
  private changes = new Map<CollectionName, CollectionChanges>();

  clear(): void {
    this.changes.clear();
  }

  private of(name: CollectionName): CollectionChanges {
    let c = this.changes.get(name);
    if (!c) {
      c = { set: new Map(), removed: new Map(), order: null };
      this.changes.set(name, c);
    }
    return c;
  }

  // Records the change; false when it cannot go into the journal (then nothing of it is recorded). Without
  // `withOrder` a change that adds or moves records is refused too.
  record(before: StoreData, after: StoreData, withOrder = true): boolean {
    const diffs: [CollectionName, Diff][] = [];
    for (const name of collectionNames) {
      const a = before[name] as readonly unknown[];
      const b = after[name] as readonly unknown[];
      if (a === b) continue;
      const d = diff(a, b);
      if (d === null || (d.order !== null && !withOrder)) return false;
      diffs.push([name, d]);
    }
    for (const [name, d] of diffs) {
      const c = this.of(name);
      for (const [id, record] of d.set) c.set.set(keyOf(id), record);
      if (d.order !== null) {
        // The order says what is gone; the records it drops need not be written.
        c.order = d.order;
        c.removed.clear();
        const kept = new Set(d.order.map(keyOf));
        for (const key of [...c.set.keys()]) if (!kept.has(key)) c.set.delete(key);
        continue;
      }
      for (const id of d.gone) {
        c.set.delete(keyOf(id));
        if (c.order !== null) c.order = c.order.filter((kept) => kept !== id);
        else c.removed.set(keyOf(id), id);
      }
    }
    return true;
  }

  // The journal text over the full text with the given tag (or any of the given tags); recordText gives a record's
  // JSON (cached).
  text(base: string | readonly string[], seq: number, recordText: (record: unknown) => string): string {
    const parts: string[] = [`{"base":${JSON.stringify(base)},"seq":${seq},"changes":{`];
    let first = true;
    for (const name of collectionNames) {
      const c = this.changes.get(name);
      if (!c) continue;
      parts.push(first ? '' : ',', `"${name}":{"set":[`);
      first = false;
      let i = 0;
      for (const record of c.set.values()) parts.push(i++ > 0 ? ',' : '', recordText(record));
      parts.push('],"removed":', JSON.stringify([...c.removed.values()]));
      if (c.order !== null) parts.push(',"order":', JSON.stringify(c.order));
      parts.push('}');
    }
    parts.push('}}');
    return parts.join('');
  }
}

// The records of b that replace a record of a with the same id, the ids of a that b lacks, and b's order of ids
// when b adds or moves records; null when an id is missing or not unique.
function diff(a: readonly unknown[], b: readonly unknown[]): Diff | null {
  if (a.length === b.length) {
    // The common case, typing: the same ids in the same places, one record replaced.
    let sameIds = true;
    const replaced: number[] = [];
    for (let i = 0; i < a.length; i++) {
      if (a[i] === b[i]) continue;
      const id = idOf(b[i]);
      if (id === undefined || id !== idOf(a[i])) {
        sameIds = false;
        break;
      }
      replaced.push(i);
    }
    if (sameIds) {
      const unique = uniqueIn(b, replaced.length);
      const set: [Id, unknown][] = [];
      for (const i of replaced) {
        const id = idOf(b[i]) as Id;
        if (!unique(id)) return null;
        set.push([id, b[i]]);
      }
      return { set, gone: [], order: null };
    }
  }
  const positions = new Map<string, number>();
  for (let i = 0; i < a.length; i++) {
    const id = idOf(a[i]);
    if (id === undefined || positions.has(keyOf(id))) return null;
    positions.set(keyOf(id), i);
  }
  let last = -1;
  let inOrder = true;
  const kept = new Set<string>();
  const set: [Id, unknown][] = [];
  const order: Id[] = [];
  for (const record of b) {
    const id = idOf(record);
    if (id === undefined || kept.has(keyOf(id))) return null;
    kept.add(keyOf(id));
    order.push(id);
    const at = positions.get(keyOf(id));
    if (at === undefined || at <= last) inOrder = false;
    else last = at;
    if (at === undefined || a[at] !== record) set.push([id, record]);
  }
  const gone: Id[] = [];
  for (const record of a) {
    const id = idOf(record) as Id;
    if (!kept.has(keyOf(id))) gone.push(id);
  }
  return { set, gone, order: inOrder ? null : order };
}

// Whether an entry names the full text with this tag.
function appliesTo(base: unknown, tag: string): boolean {
  return base === tag || (Array.isArray(base) && base.includes(tag));
}

// The mark that the full text with this tag holds every change up to `seq`.
export function journalMark(tag: string, seq: number): string {
  return `{"base":${JSON.stringify(tag)},"seq":${seq}}\n`;
}

// A change number as stored: a whole number not below 0; 0 for an entry written before numbers were kept.
function seqOf(value: unknown): number {
  return typeof value === 'number' && Number.isSafeInteger(value) && value > 0 ? value : 0;
}

// One entry read: the records with it laid over them and its change number; null when the text is no entry of
// this full text (another base, damaged, or naming an id twice).
export function readJournalEntry(data: StoreData, journalText: string | null, baseTag: string): { data: StoreData; seq: number } | null {
  if (!journalText) return null;
  const journal = parseStoreObject(journalText);
  if (!journal || !appliesTo(journal.base, baseTag) || !isRecord(journal.changes)) return null;
  const out = applyEntry(data, journal.changes);
  return out === null ? null : { data: out, seq: seqOf(journal.seq) };
}

// The stored records with a journal text laid over them, or null when the text is no journal of this full text.
export function applyJournal(data: StoreData, journalText: string | null, baseTag: string): StoreData | null {
  return readJournalEntry(data, journalText, baseTag)?.data ?? null;
}

// A journal file read over its full text: the records with every whole line laid over them in order, the newest
// change they hold (0 when no number is known), the lines that name another full text (kept aside by the caller,
// since they may be the only copy of those changes), and whether the file ends inside a line.
export interface JournalFileRead {
  data: StoreData;
  seq: number;
  lines: number;
  foreign: string[];
  torn: boolean;
}

export function readJournalLines(data: StoreData, text: string, baseTag: string): JournalFileRead {
  let out = data;
  let seq = 0;
  let count = 0;
  const foreign: string[] = [];
  const torn = text !== '' && !text.endsWith('\n');
  const lines = text.split('\n');
  // The last piece of a file that does not end in a newline is a line cut short: it never counts.
  if (torn) lines.pop();
  for (const line of lines) {
    if (line.trim() === '') continue;
    count++;
    const parsed = parseStoreObject(line);
    if (parsed && appliesTo(parsed.base, baseTag) && !('changes' in parsed)) {
      seq = Math.max(seq, seqOf(parsed.seq));
      continue;
    }
    const entry = readJournalEntry(out, line, baseTag);
    if (entry) {
      out = entry.data;
      seq = Math.max(seq, entry.seq);
    } else if (parsed && !appliesTo(parsed.base, baseTag)) {
      foreign.push(line);
    }
  }
  return { data: out, seq, lines: count, foreign, torn };
}

function applyEntry(data: StoreData, changes: Record<string, unknown>): StoreData | null {
  const next: StoreData = { ...data };
  for (const name of collectionNames) {
    const entry = changes[name];
    if (!isRecord(entry)) continue;
    const set = new Map<string, unknown>();
    // The store writes only records it has read; one the readers would change came from elsewhere and is skipped,
    // so the stored record stays.
    for (const record of Array.isArray(entry.set) ? (entry.set as unknown[]) : []) {
      const sound = soundRecord(name, record);
      const id = idOf(sound);
      if (id === undefined) continue;
      // The store names each id once: an entry that repeats one is damaged.
      if (set.has(keyOf(id))) return null;
      set.set(keyOf(id), sound);
    }
    const items = (Array.isArray(data[name]) ? data[name] : []) as readonly unknown[];
    const out: unknown[] = [];
    if (Array.isArray(entry.order)) {
      const stored = new Map<string, unknown>();
      for (const record of items) {
        const id = idOf(record);
        if (id !== undefined) stored.set(keyOf(id), record);
      }
      const listed = new Set<string>();
      for (const id of entry.order) {
        if (typeof id !== 'string' && typeof id !== 'number') continue;
        // An order naming an id twice would multiply its record: the entry is damaged.
        if (listed.has(keyOf(id))) return null;
        listed.add(keyOf(id));
        const record = set.get(keyOf(id)) ?? stored.get(keyOf(id));
        if (record !== undefined) out.push(record);
      }
    } else {
      const removed = new Set<string>();
      if (Array.isArray(entry.removed)) {
        for (const id of entry.removed) if (typeof id === 'string' || typeof id === 'number') removed.add(keyOf(id));
      }
      for (const record of items) {
        const id = idOf(record);
        const key = id === undefined ? undefined : keyOf(id);
        if (key !== undefined && removed.has(key)) continue;
        out.push((key !== undefined && set.get(key)) || record);
      }
    }
    (next as unknown as Record<string, unknown[]>)[name] = out;
  }
  return next;
}
