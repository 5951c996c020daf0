// The folder tree as rows with their depth. Restored data may hold loops or repeated ids: a loop is broken where it
// closes, so each of its folders shows, and every folder is visited at most once, so repeated ids can neither hang
// the walk nor draw a row twice.
import { withoutFolderLoops } from '../store/records/folderLoops';
import type { Folder } from '../store/types';

export interface FolderRow {
  folder: Folder;
  depth: number;
}

export function folderRows(stored: Folder[]): FolderRow[] {
  const children = new Map<string | null, Folder[]>();
  for (const f of withoutFolderLoops(stored)) {
    const parent = f.parentId ?? null;
    const list = children.get(parent);
    if (list) list.push(f);
    else children.set(parent, [f]);
  }
  const rows: FolderRow[] = [];
  const seen = new Set<string>();
  // An explicit stack instead of recursion: a deep chain cannot overflow the call stack.
  const stack: FolderRow[] = (children.get(null) ?? []).map((folder) => ({ folder, depth: 0 })).reverse();
  while (stack.length > 0) {
    const row = stack.pop()!;
    if (seen.has(row.folder.id)) continue;
    seen.add(row.folder.id);
    rows.push(row);
    const kids = children.get(row.folder.id) ?? [];
    for (let i = kids.length - 1; i >= 0; i--) stack.push({ folder: kids[i], depth: row.depth + 1 });
  }
  return rows;
}

export function folderIndent(depth: number): number {
  return 8 + 16 * depth;
}
