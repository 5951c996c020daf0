// A folder named by its path: the names from the top level down, joined by " / ".
import type { Folder } from '../store/types';

export const pathSeparator = ' / ';

// Builds the paths of many folders over one index; each folder's path is worked out once.
export function folderPaths(folders: readonly Folder[]): (id: string | null | undefined) => string | null {
  const byId = new Map<string, Folder>();
  for (const f of folders) if (!byId.has(f.id)) byId.set(f.id, f);
  const known = new Map<string, string>();
  return (id) => {
    if (id == null) return null;
    const start = byId.get(id);
    if (!start) return null;
    const cached = known.get(id);
    if (cached !== undefined) return cached;
    const names: string[] = [];
    const visited = new Set<string>();
    // A parent link that loops back ends the walk: every folder appears at most once.
    for (let f: Folder | undefined = start; f && !visited.has(f.id); f = f.parentId == null ? undefined : byId.get(f.parentId)) {
      visited.add(f.id);
      names.unshift(f.name);
    }
    const path = names.join(pathSeparator);
    known.set(id, path);
    return path;
  };
}

export function folderPathOf(id: string | null | undefined, folders: readonly Folder[]): string | null {
  return folderPaths(folders)(id);
}
