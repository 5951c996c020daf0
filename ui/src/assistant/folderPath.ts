// A folder named by its path: the names from the top level down, joined by " / ".
import type { Folder } from '../store/types';
import { titleKey } from './titleKey';

export const pathSeparator = ' / ';

type Label = (folder: Folder) => string;

// Builds one text per folder from its parent's text and its own label, each worked out once, so a whole chain
// of folders costs time in proportion to its length (a 10,000-level path from the inbox included).
function pathTexts(folders: readonly Folder[], label: Label, join: (parent: string, own: string) => string) {
  const byId = new Map<string, Folder>();
  for (const f of folders) if (!byId.has(f.id)) byId.set(f.id, f);
  const known = new Map<string, string>();

  // A parent link that loops back ends the walk there: every folder appears at most once in a path. The path of a
  // folder on a loop depends on where the walk starts, so a loop's folders are walked one by one (restored data
  // only); a folder below a loop takes the path of the loop folder it hangs from.
  const onLoop = new Set<string>();
  const walk = (start: Folder): string => {
    const chain: Folder[] = [];
    const visited = new Set<string>();
    for (let f: Folder | undefined = start; f && !visited.has(f.id); f = f.parentId == null ? undefined : byId.get(f.parentId)) {
      visited.add(f.id);
      chain.push(f);
    }
    let text: string | null = null;
    for (let i = chain.length - 1; i >= 0; i--) text = text === null ? label(chain[i]) : join(text, label(chain[i]));
    return text ?? '';
  };
  const loopPath = (folder: Folder): string => {
    let text = known.get(folder.id);
    if (text === undefined) {
      text = walk(folder);
      known.set(folder.id, text);
    }
    return text;
  };

  return (id: string | null | undefined): string | null => {
    if (id == null) return null;
    const start = byId.get(id);
    if (!start) return null;
    const cached = known.get(id);
    if (cached !== undefined) return cached;
    if (onLoop.has(id)) return loopPath(start);
    // Up to the first folder whose path is known, the top level, or a folder already met on this walk (a loop).
    const chain: Folder[] = [];
    const index = new Map<string, number>();
    let base: string | null = null;
    for (let f: Folder | undefined = start; f; f = f.parentId == null ? undefined : byId.get(f.parentId)) {
      const done = known.get(f.id);
      if (done !== undefined) {
        base = done;
        break;
      }
      const at = index.get(f.id);
      if (at !== undefined) {
        for (let i = at; i < chain.length; i++) onLoop.add(chain[i].id);
        base = loopPath(chain[at]);
        chain.length = at;
        break;
      }
      index.set(f.id, chain.length);
      chain.push(f);
    }
    let text = base;
    for (let i = chain.length - 1; i >= 0; i--) {
      text = text === null ? label(chain[i]) : join(text, label(chain[i]));
      known.set(chain[i].id, text);
    }
    return text;
  };
}

// Builds the paths of many folders over one index.
export function folderPaths(folders: readonly Folder[]): (id: string | null | undefined) => string | null {
  return pathTexts(folders, (f) => f.name, (parent, own) => parent + pathSeparator + own);
}

export function folderPathOf(id: string | null | undefined, folders: readonly Folder[]): string | null {
  return folderPaths(folders)(id);
}

// `titleKey` of each folder's path, built from the keys of its names: collapsing and trimming white space stops
// at the separator's blanks and the lower-casing never looks across the "/", so the key of "parent / name" is the
// parent's key, the separator and the name's key, with the blank left out beside an empty key.
export function folderPathKeys(folders: readonly Folder[]): (id: string | null | undefined) => string | null {
  return pathTexts(
    folders,
    (f) => titleKey(f.name),
    (parent, own) => (parent === '' ? '/' : `${parent} /`) + (own === '' ? '' : ` ${own}`),
  );
}
