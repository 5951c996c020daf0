// Notes: create, change, order, move, trash and merge.
import { makeId, newNote } from './model';
import { mapWhere, setIf, withoutWhere, type Patch } from './recordChanges';
import { archiveView, trashView, type Folder, type MergePlan, type Note, type StoreState } from '../types';
import { closeNotes, withNotes } from './viewOperations';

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
        // A stored note may lack its body (absent or null): the merge starts from the empty text.
        const before = typeof n.body === 'string' ? n.body : '';
        let body = before;
        if (Object.prototype.hasOwnProperty.call(appends, n.id)) body += appends[n.id];
        if (Object.prototype.hasOwnProperty.call(transforms, n.id)) body = transforms[n.id](body);
        return body === before ? n : { ...n, body, updated: now, ext: (typeof n.ext === 'number' ? n.ext : 0) + 1 };
      },
    );
  }
  if (planNotes.length > 0) notes = [...planNotes, ...notes];
  return setIf(state, { folders, notes });
}
