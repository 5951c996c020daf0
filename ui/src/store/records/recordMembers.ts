// Stored records come from local storage, the backup file or a restored export, any of which may have been written
// by an older build, by the bulk import or edited by hand. They are kept as they were stored: a member is changed
// only when its value is of a type that would make a reader fail (a number in a text member keeps its digits as
// text, anything else there reads as the empty text). Absent members stay absent, null stays null, a text outside
// a member's set of values (a currency, an owner, a kind) stays as written, and unknown members stay; the screens
// take an absent or null member as its default, and an unknown value as the default where they compute with it. The
// one exception is the id, which every operation finds a record by: a missing, unsound or repeated one is replaced.
// A record that needs no change keeps its identity (the save path caches records by identity).
import { isRecord, type LooseRecord } from '../../base/looseRecord';
import { domainIdsBeside, isDomainId } from './domainIds';
import { domainReaders, filledFromLocal } from './domainMembers';
import { withoutFolderLoops } from './folderLoops';
import { bool, number, numberOrNull, sealedOrNull, sealedOrText, text, textOf, textOrNull, texts, wholeNumber, type Reader } from './memberReaders';
import { makeId } from './model';
import type { CollectionName, Domain, Folder, StoreData } from '../types';

interface Shape {
  members: Readonly<Record<string, Reader>>;
  // The prefix of the collection's text ids; domains have whole-number ids instead.
  prefix: string | null;
}

const shapes: Readonly<Record<CollectionName, Shape>> = {
  notes: {
    prefix: 'n',
    members: {
      id: text,
      title: text,
      body: text,
      tags: texts,
      pinned: bool,
      locked: bool,
      enc: sealedOrNull,
      deleted: bool,
      archived: bool,
      reminder: textOrNull,
      color: textOrNull,
      folderId: textOrNull,
      updated: number,
      deletedAt: numberOrNull,
      ext: wholeNumber,
    },
  },
  folders: { prefix: 'f', members: { id: text, name: text, parentId: textOrNull } },
  domains: { prefix: null, members: { id: wholeNumber, ...domainReaders } },
  finance: {
    prefix: 'f',
    members: {
      id: text,
      kind: textOf('income'),
      amount: number,
      currency: textOf('TRY'),
      category: text,
      note: text,
      client: text,
      date: text,
    },
  },
  bookmarks: { prefix: 'b', members: { id: text, title: text, url: text, group: text, note: text } },
  vault: { prefix: 'v', members: { id: text, title: text, username: text, password: sealedOrText, url: text, note: text } },
  work: { prefix: 'w', members: { id: text, date: text, start: number, seconds: number, note: text } },
};

function readRecord(record: LooseRecord, shape: Shape): LooseRecord {
  let out: LooseRecord | null = null;
  for (const name of Object.keys(shape.members)) {
    if (!Object.prototype.hasOwnProperty.call(record, name)) continue;
    const value = record[name];
    if (value === null) continue;
    const read = shape.members[name](value);
    if (read === value) continue;
    out ??= { ...record };
    out[name] = read;
  }
  return out ?? record;
}

// A record's id as the store keys it: a non-empty text, or for domains a positive whole number; null otherwise.
function soundId(shape: Shape, id: unknown): string | number | null {
  if (shape.prefix === null) return isDomainId(id) ? id : null;
  return typeof id === 'string' && id !== '' ? id : null;
}

// Every record keeps its place. One whose id is missing, unsound or held by an earlier record gets a fresh one, so
// an edit or a delete by id reaches that record alone, and references by id (a note's folder, a folder's parent)
// keep pointing at the first record that held it. Domains take the free numbers a new domain would.
function withUniqueIds(records: LooseRecord[], shape: Shape): LooseRecord[] | null {
  const taken = new Set<string | number>();
  const fresh: number[] = [];
  for (let i = 0; i < records.length; i++) {
    const id = soundId(shape, records[i].id);
    if (id === null || taken.has(id)) {
      fresh.push(i);
      continue;
    }
    taken.add(id);
  }
  if (fresh.length === 0) return null;
  const out = records.slice();
  const prefix = shape.prefix;
  const nextDomainId = prefix === null ? domainIdsBeside(taken as Set<number>) : null;
  for (const i of fresh) {
    let id: string | number;
    if (nextDomainId) id = nextDomainId();
    else do id = makeId(prefix ?? '');
    while (taken.has(id));
    taken.add(id);
    out[i] = { ...records[i], id };
  }
  return out;
}

// The collection's records read through their types, entries that are not objects dropped and ids made unique;
// null when the value is not an array. The same array comes back when every record was already sound.
export function readCollection<K extends CollectionName>(name: K, value: unknown): StoreData[K] | null {
  if (!Array.isArray(value)) return null;
  const shape = shapes[name];
  let changed = false;
  const out: LooseRecord[] = [];
  for (const item of value) {
    if (!isRecord(item)) {
      changed = true;
      continue;
    }
    const read = readRecord(item, shape);
    if (read !== item) changed = true;
    out.push(read);
  }
  const read = withUniqueIds(out, shape) ?? (changed ? out : value);
  // A restored folder loop would keep its folders out of the tree: it is broken where it closes.
  return (name === 'folders' ? withoutFolderLoops(read as Folder[]) : read) as StoreData[K];
}

// One record as a stored collection holds it, or null when the readers would have to change any of its members
// (the store never wrote such a record itself) or its id is not one the store gives.
export function soundRecord(name: CollectionName, value: unknown): LooseRecord | null {
  if (!isRecord(value)) return null;
  const shape = shapes[name];
  return readRecord(value, shape) === value && soundId(shape, value.id) !== null ? value : null;
}

// Domains read from local storage at start get the default for a member that is absent or null (the currencies,
// "USD"); a currency outside the three stays as written. Same array when nothing was missing.
export function withCurrencyDefaults(domains: Domain[]): Domain[] {
  let changed = false;
  const out = domains.map((domain) => {
    const d = domain as unknown as LooseRecord;
    if (filledFromLocal.every(({ name }) => d[name] !== undefined && d[name] !== null)) return domain;
    changed = true;
    const filled: LooseRecord = { ...d };
    for (const { name, initial } of filledFromLocal) filled[name] ??= initial;
    return filled as unknown as Domain;
  });
  return changed ? out : domains;
}
