// Every change of the store as a pure function (state, input) → state. A function that finds nothing to change
// returns the state it was given, so the store saves nothing; changed records and collections are new objects.
import { makeId, newNote } from './model';
import { recordsOf } from './persistence';
import {
  archiveView,
  trashView,
  type Bookmark,
  type Domain,
  type FinanceEntry,
  type Folder,
  type MergePlan,
  type NewRecord,
  type Note,
  type StoreData,
  type StoreState,
  type VaultEntry,
  type WorkEntry,
} from './types';

type WithId = { id: string | number };
type Patch<T> = Partial<T>;

// Maps the records whose id is listed; the same array when none of them changed.
function mapWhere<T extends WithId>(items: T[], match: (item: T) => boolean, change: (item: T) => T): T[] {
  let changed = false;
  const out = items.map((item) => {
    if (!match(item)) return item;
    const next = change(item);
    if (next !== item) changed = true;
    return next;
  });
  return changed ? out : items;
}

function withoutWhere<T>(items: T[], drop: (item: T) => boolean): T[] {
  const kept = items.filter((item) => !drop(item));
  return kept.length === items.length ? items : kept;
}

function patched<T extends object>(record: T, patch: Patch<T>): T {
  return { ...record, ...patch };
}

// Puts the store's id first and drops whatever id the caller passed in.
function withNewId<T extends WithId>(record: NewRecord<T>, id: T['id']): T {
  const rest: Record<string, unknown> = { ...record };
  delete rest.id;
  return { id, ...rest } as unknown as T;
}

function setIf<S extends object>(state: S, changes: Partial<S>): S {
  for (const key of Object.keys(changes) as (keyof S)[]) {
    if (state[key] !== changes[key]) return { ...state, ...changes };
  }
  return state;
}

// The note shown first after the notes were replaced: the first neither trashed nor archived.
export function startView(notes: Note[]): Pick<StoreState, 'activeNoteId' | 'tabs'> {
  const first = notes.find((n) => !n.deleted && !n.archived);
  return { activeNoteId: first ? first.id : null, tabs: first ? [first.id] : [] };
}

// Takes notes out of the tabs; an active one among them becomes no note rather than a neighbouring tab.
function closeNotes(state: StoreState, ids: ReadonlySet<string>): StoreState {
  const tabs = withoutWhere(state.tabs, (t) => ids.has(t));
  const activeNoteId = state.activeNoteId !== null && ids.has(state.activeNoteId) ? null : state.activeNoteId;
  return setIf(state, { tabs, activeNoteId });
}

function withNotes(state: StoreState, notes: Note[]): StoreState {
  return notes === state.notes ? state : { ...state, notes };
}

// View and tabs

export function setScreen(state: StoreState, screen: string): StoreState {
  return setIf(state, { screen });
}

export function setActiveNoteId(state: StoreState, id: string | null): StoreState {
  return setIf(state, { activeNoteId: id });
}

export function setActiveFolderId(state: StoreState, id: string | null): StoreState {
  return setIf(state, { activeFolderId: id });
}

export function openNote(state: StoreState, id: string): StoreState {
  const tabs = state.tabs.includes(id) ? state.tabs : [...state.tabs, id];
  return setIf(state, { activeNoteId: id, tabs, screen: 'notes' });
}

export function closeTab(state: StoreState, id: string): StoreState {
  const i = state.tabs.indexOf(id);
  const remaining = withoutWhere(state.tabs, (t) => t === id);
  let activeNoteId = state.activeNoteId;
  if (activeNoteId === id) activeNoteId = (i >= 1 ? remaining[i - 1] : remaining[0]) ?? null;
  return setIf(state, { tabs: remaining, activeNoteId });
}

export function openNoteByTitle(state: StoreState, title: string): StoreState {
  const key = title.toLowerCase();
  const note = state.notes.find((n) => !n.deleted && n.title.toLowerCase() === key);
  if (note) return openNote(state, note.id);
  if (state.domains.some((d) => typeof d.name === 'string' && d.name.toLowerCase() === key)) {
    return setScreen(state, 'crm');
  }
  return state;
}

// Notes

export function addNote(state: StoreState, now: number, id = makeId('n')): StoreState {
  const folder = state.activeFolderId;
  const folderId = folder === null || folder === trashView || folder === archiveView ? null : folder;
  const note = newNote(id, folderId, now);
  return {
    ...state,
    notes: [note, ...state.notes],
    activeNoteId: id,
    tabs: [...state.tabs, id],
    screen: 'notes',
  };
}

export function updateNote(state: StoreState, id: string, patch: Patch<Note>, now: number): StoreState {
  return withNotes(
    state,
    mapWhere(state.notes, (n) => n.id === id, (n) => ({ ...n, ...patch, updated: now })),
  );
}

export function duplicateNote(state: StoreState, id: string, now: number, copyId = makeId('n')): StoreState {
  const i = state.notes.findIndex((n) => n.id === id);
  if (i < 0) return state;
  const source = state.notes[i];
  const copy: Note = {
    ...source,
    id: copyId,
    title: `${source.title || 'Başlıksız'} (kopya)`,
    pinned: false,
    updated: now,
  };
  const notes = [...state.notes];
  notes.splice(i + 1, 0, copy);
  return { ...state, notes };
}

export function reorderNote(state: StoreState, id: string, beforeId: string): StoreState {
  if (id === beforeId) return state;
  const from = state.notes.findIndex((n) => n.id === id);
  if (from < 0 || !state.notes.some((n) => n.id === beforeId)) return state;
  const notes = [...state.notes];
  const [moved] = notes.splice(from, 1);
  notes.splice(notes.findIndex((n) => n.id === beforeId), 0, moved);
  return { ...state, notes };
}

export function moveNotesToFolder(state: StoreState, ids: readonly string[], folderId: string | null): StoreState {
  const set = new Set(ids);
  return withNotes(
    state,
    mapWhere(
      state.notes,
      (n) => set.has(n.id),
      (n) => (n.folderId === folderId ? n : { ...n, folderId }),
    ),
  );
}

export function moveNoteToFolder(state: StoreState, id: string, folderId: string | null): StoreState {
  return moveNotesToFolder(state, [id], folderId);
}

export function togglePin(state: StoreState, id: string): StoreState {
  return withNotes(state, mapWhere(state.notes, (n) => n.id === id, (n) => ({ ...n, pinned: !n.pinned })));
}

export function toggleArchive(state: StoreState, id: string): StoreState {
  const notes = mapWhere(state.notes, (n) => n.id === id, (n) => ({ ...n, archived: !n.archived }));
  if (notes === state.notes) return state;
  return closeNotes(withNotes(state, notes), new Set([id]));
}

export function deleteNotes(state: StoreState, ids: readonly string[], now: number): StoreState {
  const set = new Set(ids);
  const notes = mapWhere(state.notes, (n) => set.has(n.id), (n) => ({ ...n, deleted: true, deletedAt: now }));
  if (notes === state.notes) return state;
  return closeNotes(withNotes(state, notes), set);
}

export function deleteNote(state: StoreState, id: string, now: number): StoreState {
  return deleteNotes(state, [id], now);
}

export function restoreNote(state: StoreState, id: string): StoreState {
  return withNotes(
    state,
    mapWhere(
      state.notes,
      (n) => n.id === id,
      (n) => (!n.deleted && n.deletedAt == null ? n : { ...n, deleted: false, deletedAt: null }),
    ),
  );
}

export function purgeNote(state: StoreState, id: string): StoreState {
  const notes = withoutWhere(state.notes, (n) => n.id === id);
  if (notes === state.notes) return state;
  return closeNotes(withNotes(state, notes), new Set([id]));
}

export function emptyTrash(state: StoreState): StoreState {
  const ids = new Set(state.notes.filter((n) => n.deleted).map((n) => n.id));
  if (ids.size === 0) return state;
  return closeNotes(withNotes(state, state.notes.filter((n) => !n.deleted)), ids);
}

export function mergeNotes(state: StoreState, plan: MergePlan, now: number): StoreState {
  const planFolders = plan.folders ?? [];
  const planNotes = plan.notes ?? [];
  const appends = plan.appends ?? {};
  const transforms = plan.transforms ?? {};

  const used = new Set(state.folders.map((f) => f.id));
  const added: Folder[] = [];
  for (const folder of planFolders) {
    if (used.has(folder.id)) continue;
    used.add(folder.id);
    added.push(folder);
  }
  const folders = added.length > 0 ? [...state.folders, ...added] : state.folders;

  const targets = new Set([...Object.keys(appends), ...Object.keys(transforms)]);
  let notes = state.notes;
  if (targets.size > 0) {
    notes = mapWhere(
      notes,
      (n) => targets.has(n.id) && !n.locked && !n.deleted,
      (n) => {
        let body = n.body;
        if (Object.prototype.hasOwnProperty.call(appends, n.id)) body += appends[n.id];
        if (Object.prototype.hasOwnProperty.call(transforms, n.id)) body = transforms[n.id](body);
        return body === n.body ? n : { ...n, body, updated: now, ext: (n.ext ?? 0) + 1 };
      },
    );
  }
  if (planNotes.length > 0) notes = [...planNotes, ...notes];
  return setIf(state, { folders, notes });
}

// Replaces the collections from a restored StoreData object; the caller has checked its notes and domains.
export function importData(state: StoreState, data: Partial<Record<keyof StoreData, unknown>>): StoreState {
  const next: StoreState = { ...state };
  const notes = recordsOf<Note>(data.notes);
  if (notes) Object.assign(next, { notes }, startView(notes));
  next.folders = recordsOf<Folder>(data.folders) ?? [];
  const domains = recordsOf<Domain>(data.domains);
  if (domains) next.domains = domains;
  next.finance = recordsOf<FinanceEntry>(data.finance) ?? [];
  next.bookmarks = recordsOf<Bookmark>(data.bookmarks) ?? [];
  next.vault = recordsOf<VaultEntry>(data.vault) ?? [];
  next.work = recordsOf<WorkEntry>(data.work) ?? [];
  return next;
}

// Folders

export function addFolder(state: StoreState, name: string, parentId: string | null = null, id = makeId('f')): StoreState {
  return { ...state, folders: [...state.folders, { id, name, parentId }] };
}

export function renameFolder(state: StoreState, id: string, name: string): StoreState {
  const trimmed = name.trim();
  if (!trimmed) return state;
  return setIf(state, {
    folders: mapWhere(state.folders, (f) => f.id === id, (f) => (f.name === trimmed ? f : { ...f, name: trimmed })),
  });
}

// True when `id` lies on the way up from `start`. The walk stops at an id already seen, so cyclic folder data
// from a restored file cannot hang it.
export function isAncestorOrSelf(folders: Folder[], id: string, start: string | null): boolean {
  const parentOf = new Map(folders.map((f) => [f.id, f.parentId]));
  const seen = new Set<string>();
  let current = start;
  while (current !== null && parentOf.has(current) && !seen.has(current)) {
    if (current === id) return true;
    seen.add(current);
    current = parentOf.get(current) ?? null;
  }
  return false;
}

export function moveFolder(state: StoreState, id: string, parentId: string | null): StoreState {
  if (isAncestorOrSelf(state.folders, id, parentId)) return state;
  return setIf(state, {
    folders: mapWhere(state.folders, (f) => f.id === id, (f) => (f.parentId === parentId ? f : { ...f, parentId })),
  });
}

export function deleteFolder(state: StoreState, id: string): StoreState {
  const gone = state.folders.find((f) => f.id === id);
  let folders = state.folders;
  if (gone) {
    folders = folders
      .filter((f) => f.id !== id)
      .map((f) => (f.parentId === id ? { ...f, parentId: gone.parentId } : f));
  }
  const notes = mapWhere(state.notes, (n) => n.folderId === id, (n) => ({ ...n, folderId: null }));
  const activeFolderId = state.activeFolderId === id ? null : state.activeFolderId;
  return setIf(state, { folders, notes, activeFolderId });
}

// Domains: numeric ids, the next one above the highest number present.

export function addDomain(state: StoreState, domain: NewRecord<Domain>): StoreState {
  let highest = 0;
  for (const d of state.domains) {
    if (typeof d.id === 'number' && Number.isFinite(d.id) && d.id > highest) highest = d.id;
  }
  return { ...state, domains: [...state.domains, withNewId<Domain>(domain, highest + 1)] };
}

export function updateDomain(state: StoreState, id: number, patch: Patch<Domain>): StoreState {
  return setIf(state, { domains: mapWhere(state.domains, (d) => d.id === id, (d) => patched(d, patch)) });
}

export function deleteDomain(state: StoreState, id: number): StoreState {
  return setIf(state, { domains: withoutWhere(state.domains, (d) => d.id === id) });
}

// Finance, bookmarks and vault put new entries first; work entries go last.

type EntryCollection = 'finance' | 'bookmarks' | 'vault' | 'work';
type EntryOf<K extends EntryCollection> = StoreData[K][number];

function addEntry<K extends EntryCollection>(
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

function updateEntry<K extends EntryCollection>(
  state: StoreState,
  key: K,
  id: string,
  patch: Patch<EntryOf<K>>,
): StoreState {
  const items = state[key] as EntryOf<K>[];
  return setIf(state, { [key]: mapWhere(items, (e) => e.id === id, (e) => patched(e, patch)) });
}

function deleteEntry(state: StoreState, key: EntryCollection, id: string): StoreState {
  const items = state[key] as WithId[];
  return setIf(state, { [key]: withoutWhere(items, (e) => e.id === id) });
}

export function addFinance(s: StoreState, e: NewRecord<FinanceEntry>, id = makeId('f')): StoreState {
  return addEntry(s, 'finance', e, id, false);
}
export function updateFinance(s: StoreState, id: string, p: Patch<FinanceEntry>): StoreState {
  return updateEntry(s, 'finance', id, p);
}
export function deleteFinance(s: StoreState, id: string): StoreState {
  return deleteEntry(s, 'finance', id);
}

export function addBookmark(s: StoreState, e: NewRecord<Bookmark>, id = makeId('b')): StoreState {
  return addEntry(s, 'bookmarks', e, id, false);
}
export function updateBookmark(s: StoreState, id: string, p: Patch<Bookmark>): StoreState {
  return updateEntry(s, 'bookmarks', id, p);
}
export function deleteBookmark(s: StoreState, id: string): StoreState {
  return deleteEntry(s, 'bookmarks', id);
}

export function addVault(s: StoreState, e: NewRecord<VaultEntry>, id = makeId('v')): StoreState {
  return addEntry(s, 'vault', e, id, false);
}
export function updateVault(s: StoreState, id: string, p: Patch<VaultEntry>): StoreState {
  return updateEntry(s, 'vault', id, p);
}
export function deleteVault(s: StoreState, id: string): StoreState {
  return deleteEntry(s, 'vault', id);
}

// Every entry at once: the vault's re-protection under a new app password replaces them in one step.
export function replaceVault(s: StoreState, entries: readonly VaultEntry[]): StoreState {
  return entries === s.vault ? s : { ...s, vault: [...entries] };
}

export function addWork(s: StoreState, e: NewRecord<WorkEntry>, id = makeId('w')): StoreState {
  return addEntry(s, 'work', e, id, true);
}
export function deleteWork(s: StoreState, id: string): StoreState {
  return deleteEntry(s, 'work', id);
}
