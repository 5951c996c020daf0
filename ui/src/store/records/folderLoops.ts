// Folders whose parents lead back to themselves (a restored file can hold A under B under A, or a folder under
// itself) would hang under nothing the top level reaches. Such a loop is broken where it closes: the first folder
// the walk up from a folder, taken in store order, meets a second time moves to the top level. Nothing else about
// the folders changes, and folders without a loop keep their identity.
import type { Folder } from '../types';

// The ids of the folders whose parent link closes a loop, in the order they are found.
export function loopClosers(folders: readonly Folder[]): string[] {
  const parentOf = new Map<string, string | null>();
  for (const f of folders) if (!parentOf.has(f.id)) parentOf.set(f.id, f.parentId ?? null);
  const settled = new Set<string>();
  const closers: string[] = [];
  for (const f of folders) {
    const path = new Set<string>();
    let current: string | null = f.id;
    while (current !== null && parentOf.has(current) && !settled.has(current)) {
      if (path.has(current)) {
        closers.push(current);
        break;
      }
      path.add(current);
      current = parentOf.get(current) ?? null;
    }
    for (const id of path) settled.add(id);
  }
  return closers;
}

export function withoutFolderLoops(folders: Folder[]): Folder[] {
  const closers = new Set(loopClosers(folders));
  if (closers.size === 0) return folders;
  return folders.map((f) => (closers.has(f.id) && f.parentId !== null ? { ...f, parentId: null } : f));
}
