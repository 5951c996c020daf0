// Folders: a tree by parentId.
import { makeId } from './model';
import { mapWhere, setIf } from './recordChanges';
import type { Folder, StoreState } from '../types';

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
      // A parent stored without its own parent (absent) sits at the top level: its subfolders move there too.
      .map((f) => (f.parentId === id ? { ...f, parentId: gone.parentId ?? null } : f));
  }
  const notes = mapWhere(state.notes, (n) => n.folderId === id, (n) => ({ ...n, folderId: null }));
  const activeFolderId = state.activeFolderId === id ? null : state.activeFolderId;
  return setIf(state, { folders, notes, activeFolderId });
}
