// The saved file of the records: the one place that knows its shape. Local storage `velora:v1`, the backup file,
// the whole-store export and a restored file all hold this object; every reading, writing, restoring and
// importing rule of it follows from the table of collections below.
import { isRecord, type LooseRecord } from '../../base/looseRecord';
import { readCollection } from '../records/recordMembers';
import { StoreSerializer, TextInSlices } from './serialize';
import type { CollectionName, StoreData, StoreState } from '../types';
import { startView } from '../records/viewOperations';

// What a restore from the backup file (over the first-run content) or an import (over the user's records) does
// with a collection the file does not offer as an array:
//   keep   the store's own collection stays;
//   empty  the collection becomes empty;
//   notes  it goes with the notes: replaced (empty when absent) when the notes are, kept when they are not.
type Absent = 'keep' | 'empty' | 'notes';

interface CollectionRule {
  name: CollectionName;
  // A stored text without this array is no store at all (it is kept aside, never used or written over).
  required: boolean;
  restore: Absent;
  import: Absent;
}

// Restore and import differ where their starting points differ: a restore lays a file over first-run content and
// keeps whatever that content has, so the welcome note and any folder made meanwhile stay unless the file brings
// notes; an import replaces the user's records by a file the user chose, so what the file lacks is gone, except
// the notes and the domains, whose arrays the settings dialog has checked.
const collections: readonly CollectionRule[] = [
  { name: 'notes', required: true, restore: 'keep', import: 'keep' },
  { name: 'folders', required: false, restore: 'notes', import: 'empty' },
  { name: 'domains', required: true, restore: 'keep', import: 'keep' },
  { name: 'finance', required: false, restore: 'keep', import: 'empty' },
  { name: 'bookmarks', required: false, restore: 'keep', import: 'empty' },
  { name: 'vault', required: false, restore: 'keep', import: 'empty' },
  { name: 'work', required: false, restore: 'keep', import: 'empty' },
];

export const collectionNames: readonly CollectionName[] = collections.map((c) => c.name);

function setCollection(target: StoreData, name: CollectionName, items: unknown[]): void {
  (target as unknown as Record<string, unknown[]>)[name] = items;
}

export function emptyData(): StoreData {
  const data = {} as StoreData;
  for (const { name } of collections) setCollection(data, name, []);
  return data;
}

export function collectionsDiffer(a: StoreData, b: StoreData): boolean {
  return collectionNames.some((name) => a[name] !== b[name]);
}

// The saved object of a state: the collections in storage order.
export function dataOf(state: StoreData): StoreData {
  const data = {} as StoreData;
  for (const { name } of collections) setCollection(data, name, state[name]);
  return data;
}

// Records nest a few levels; a text nested deeper than this anywhere was not written by the store, and parsing,
// copying or writing it again could exhaust the stack.
export const nestingLimit = 64;

// Whether brackets outside strings nest deeper than `limit`, counted in one pass without recursion.
export function nestsDeeperThan(text: string, limit: number): boolean {
  let depth = 0;
  let inString = false;
  for (let i = 0; i < text.length; i++) {
    const c = text.charCodeAt(i);
    if (inString) {
      if (c === 0x5c) i++; // a backslash: the next character is escaped
      else if (c === 0x22) inString = false;
    } else if (c === 0x22) {
      inString = true;
    } else if (c === 0x7b || c === 0x5b) {
      if (++depth > limit) return true;
    } else if (c === 0x7d || c === 0x5d) {
      depth--;
    }
  }
  return false;
}

// The JSON object a text holds, or null when it holds none or nests past the limit.
export function parseStoreObject(text: string): LooseRecord | null {
  if (nestsDeeperThan(text, nestingLimit)) return null;
  try {
    const parsed = JSON.parse(text) as unknown;
    return isRecord(parsed) ? parsed : null;
  } catch {
    return null;
  }
}

// The records of a stored object, each collection read through its members; null when a required one is missing.
export function readStoreObject(file: LooseRecord): StoreData | null {
  const data = emptyData();
  for (const { name, required } of collections) {
    const items = readCollection(name, file[name]);
    if (!items && required) return null;
    if (items) setCollection(data, name, items);
  }
  return data;
}

// A text a whole-store restore accepts: a JSON object whose required collections are arrays.
export function readExport(text: string): LooseRecord | null {
  const file = parseStoreObject(text);
  if (!file) return null;
  return collections.every((c) => !c.required || Array.isArray(file[c.name])) ? file : null;
}

// The export file: the collections in storage order, indented by two spaces.
export function exportText(data: { readonly [K in CollectionName]: readonly unknown[] }): string {
  return JSON.stringify(dataOf(data as StoreData), null, 2);
}

// The compact text of `velora:v1` and the backup file, byte for byte what JSON.stringify gives.
export class StoreFileWriter {
  private readonly serializer = new StoreSerializer();

  text(state: StoreData): string {
    return this.serializer.serialize(dataOf(state));
  }

  // The same text, built a slice at a time by its owner.
  slices(state: StoreData, sliceChars: number): TextInSlices {
    return new TextInSlices(this.serializer, dataOf(state), sliceChars);
  }

  // One record's JSON, cached with the full text's pieces (the journal writes the same records).
  recordText(record: unknown): string {
    return this.serializer.recordText(record);
  }
}

function layOver(state: StoreState, file: LooseRecord, rule: (c: CollectionRule) => Absent, notesTaken: (n: unknown[]) => boolean): StoreState {
  const next: StoreState = { ...state };
  const notes = readCollection('notes', file.notes);
  const withNotes = notes !== null && notesTaken(notes);
  for (const c of collections) {
    const items = readCollection(c.name, file[c.name]);
    const absent = rule(c);
    if (c.name === 'notes') {
      if (withNotes) Object.assign(next, { notes }, startView(notes));
    } else if (absent === 'notes') {
      if (withNotes) setCollection(next, c.name, items ?? []);
    } else if (items) {
      setCollection(next, c.name, items);
    } else if (absent === 'empty') {
      setCollection(next, c.name, []);
    }
  }
  return next;
}

// The backup file laid over the first-run content. A file without notes (or with an empty list) leaves the
// welcome note: an empty list there says nothing about notes the user has.
export function restoredState(state: StoreState, file: LooseRecord): StoreState {
  return layOver(state, file, (c) => c.restore, (notes) => notes.length > 0);
}

// A whole-store restore chosen by the user: the file's collections replace the store's.
export function importedState(state: StoreState, file: LooseRecord): StoreState {
  return layOver(state, file, (c) => c.import, () => true);
}
