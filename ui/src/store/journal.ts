// The changes since the last full write of `velora:v1`, kept in a key of their own so that a key press writes a
// few kilobytes instead of the whole store. An entry holds the replaced records by collection and id and the ids
// of removed records; it names the full text it applies to by that text's length and hash, so a journal left over
// from an older full text is never laid over a newer one. Applying an entry twice gives what applying it once
// gives: a stop between the journal write and the full write loses nothing.
import { isRecord } from '../base/looseRecord';
import { soundRecord } from './recordMembers';
import { collectionNames, parseStoreObject } from './storeFile';
import type { CollectionName, StoreData } from './types';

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
}

// The pending changes, gathered change by change from the records before and after it. A change that adds or
// moves records, or meets repeated ids, cannot be said by id alone: the caller writes the full text instead.
export class JournalChanges {
  private changes = new Map<CollectionName, CollectionChanges>();

  get isEmpty(): boolean {
    return this.changes.size === 0;
  }

  clear(): void {
    this.changes.clear();
  }

  private of(name: CollectionName): CollectionChanges {
    let c = this.changes.get(name);
    if (!c) {
      c = { set: new Map(), removed: new Map() };
      this.changes.set(name, c);
    }
    return c;
  }

  // Records the change; false when it cannot go into the journal (then nothing of it is recorded).
  record(before: StoreData, after: StoreData): boolean {
    const found: [CollectionName, Id, unknown][] = [];
    const gone: [CollectionName, Id][] = [];
    for (const name of collectionNames) {
      const a = before[name] as readonly unknown[];
      const b = after[name] as readonly unknown[];
      if (a === b) continue;
      if (!diff(a, b, (id, record) => found.push([name, id, record]), (id) => gone.push([name, id]))) return false;
    }
    for (const [name, id, record] of found) {
      const c = this.of(name);
      c.set.set(keyOf(id), record);
    }
    for (const [name, id] of gone) {
      const c = this.of(name);
      c.set.delete(keyOf(id));
      c.removed.set(keyOf(id), id);
    }
    return true;
  }

  // The journal text over the full text with the given tag; recordText gives a record's JSON (cached).
  text(base: string, recordText: (record: unknown) => string): string {
    const parts: string[] = [`{"base":${JSON.stringify(base)},"changes":{`];
    let first = true;
    for (const name of collectionNames) {
      const c = this.changes.get(name);
      if (!c) continue;
      parts.push(first ? '' : ',', `"${name}":{"set":[`);
      first = false;
      let i = 0;
      for (const record of c.set.values()) parts.push(i++ > 0 ? ',' : '', recordText(record));
      parts.push('],"removed":', JSON.stringify([...c.removed.values()]), '}');
    }
    parts.push('}}');
    return parts.join('');
  }
}

// The records of b that replace a record of a with the same id, and the ids of a that b lacks; false when b adds
// a record, moves one, or a changed id is not unique.
function diff(a: readonly unknown[], b: readonly unknown[], onSet: (id: Id, r: unknown) => void, onGone: (id: Id) => void): boolean {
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
      for (const i of replaced) {
        const id = idOf(b[i]) as Id;
        if (!unique(id)) return false;
        onSet(id, b[i]);
      }
      return true;
    }
  }
  const positions = new Map<string, number>();
  for (let i = 0; i < a.length; i++) {
    const id = idOf(a[i]);
    if (id === undefined || positions.has(keyOf(id))) return false;
    positions.set(keyOf(id), i);
  }
  let last = -1;
  const kept = new Set<string>();
  for (const record of b) {
    const id = idOf(record);
    const at = id === undefined ? undefined : positions.get(keyOf(id));
    if (id === undefined || at === undefined || at <= last) return false;
    last = at;
    kept.add(keyOf(id));
    if (a[at] !== record) onSet(id, record);
  }
  for (const record of a) {
    const id = idOf(record) as Id;
    if (!kept.has(keyOf(id))) onGone(id);
  }
  return true;
}

// The stored records with a journal text laid over them, or null when the text is no journal of this full text.
export function applyJournal(data: StoreData, journalText: string | null, baseTag: string): StoreData | null {
  if (!journalText) return null;
  const journal = parseStoreObject(journalText);
  if (!journal || journal.base !== baseTag || !isRecord(journal.changes)) return null;
  const next: StoreData = { ...data };
  for (const name of collectionNames) {
    const entry = journal.changes[name];
    if (!isRecord(entry)) continue;
    const set = new Map<string, unknown>();
    // The store writes only records it has read; one the readers would change came from elsewhere and is skipped,
    // so the stored record stays.
    for (const record of Array.isArray(entry.set) ? (entry.set as unknown[]) : []) {
      const sound = soundRecord(name, record);
      const id = idOf(sound);
      if (id !== undefined) set.set(keyOf(id), sound);
    }
    const removed = new Set<string>();
    if (Array.isArray(entry.removed)) {
      for (const id of entry.removed) if (typeof id === 'string' || typeof id === 'number') removed.add(keyOf(id));
    }
    const items = data[name] as readonly unknown[];
    const out: unknown[] = [];
    for (const record of items) {
      const id = idOf(record);
      const key = id === undefined ? undefined : keyOf(id);
      if (key !== undefined && removed.has(key)) continue;
      out.push((key !== undefined && set.get(key)) || record);
    }
    (next as unknown as Record<string, unknown[]>)[name] = out;
  }
  return next;
}
