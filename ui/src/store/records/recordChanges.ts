// Building blocks of the store operations. A change that finds nothing to change returns what it was given, so
// the store saves nothing; changed records and collections are new objects.
import type { NewRecord, StoreData, StoreState } from '../types';

export type WithId = { id: string | number };
export type Patch<T> = Partial<T>;

// Changes the records that `match` picks; the same array when none of them changed.
export function mapWhere<T extends WithId>(items: T[], match: (item: T) => boolean, change: (item: T) => T): T[] {
  let changed = false;
  const out = items.map((item) => {
    if (!match(item)) return item;
    const next = change(item);
    if (next !== item) changed = true;
    return next;
  });
  return changed ? out : items;
}

export function withoutWhere<T>(items: T[], drop: (item: T) => boolean): T[] {
  const kept = items.filter((item) => !drop(item));
  return kept.length === items.length ? items : kept;
}

export function patched<T extends object>(record: T, patch: Patch<T>): T {
  return { ...record, ...patch };
}

// Puts the store's id first and drops whatever id the caller passed in.
export function withNewId<T extends WithId>(record: NewRecord<T>, id: T['id']): T {
  const rest: Record<string, unknown> = { ...record };
  delete rest.id;
  return { id, ...rest } as unknown as T;
}

export function setIf<S extends object>(state: S, changes: Partial<S>): S {
  for (const key of Object.keys(changes) as (keyof S)[]) {
    if (state[key] !== changes[key]) return { ...state, ...changes };
  }
  return state;
}

// The entry collections: finance, bookmarks and vault put new entries first; work entries go last.

export type EntryCollection = 'finance' | 'bookmarks' | 'vault' | 'work';
type EntryOf<K extends EntryCollection> = StoreData[K][number];

export function addEntry<K extends EntryCollection>(
  state: StoreState,
  key: K,
  entry: NewRecord<EntryOf<K>>,
  id: string,
  atEnd: boolean,
): StoreState {
  const record = withNewId<EntryOf<K>>(entry, id);
  const items = state[key] as EntryOf<K>[];
  return { ...state, [key]: atEnd ? [...items, record] : [record, ...items] };
}

export function updateEntry<K extends EntryCollection>(
  state: StoreState,
  key: K,
  id: string,
  patch: Patch<EntryOf<K>>,
): StoreState {
  const items = state[key] as EntryOf<K>[];
  return setIf(state, { [key]: mapWhere(items, (e) => e.id === id, (e) => patched(e, patch)) });
}

export function deleteEntry(state: StoreState, key: EntryCollection, id: string): StoreState {
  const items = state[key] as WithId[];
  return setIf(state, { [key]: withoutWhere(items, (e) => e.id === id) });
}
