// Which row a drag is over, found from the element under the pointer, and what a drop there does.
import { trashView } from '../store/types';
import { rootTarget } from './noteList';

export type DragKind = 'note' | 'folder';

export interface DragItem {
  kind: DragKind;
  id: string;
}

// The nearest row around the element: a folder row (data-folder-id) or a note row (data-note-id).
export function dropTargetAt(element: Element | null, source: DragItem): DragItem | null {
  const row = element?.closest('[data-folder-id],[data-note-id]');
  if (!row) return null;
  const folderId = row.getAttribute('data-folder-id');
  if (folderId !== null) {
    if (folderId === trashView) return null;
    if (source.kind === 'folder' && folderId === source.id) return null;
    return { kind: 'folder', id: folderId };
  }
  const noteId = row.getAttribute('data-note-id');
  if (source.kind === 'note' && noteId !== null && noteId !== source.id) return { kind: 'note', id: noteId };
  return null;
}

export interface DropOperations {
  moveNoteToFolder: (id: string, folderId: string | null) => void;
  reorderNote: (id: string, beforeId: string) => void;
  moveFolder: (id: string, parentId: string | null) => void;
}

export function applyDrop(source: DragItem, target: DragItem | null, ops: DropOperations): void {
  if (!target) return;
  const folder = target.id === rootTarget ? null : target.id;
  if (source.kind === 'note') {
    if (target.kind === 'folder') ops.moveNoteToFolder(source.id, folder);
    else ops.reorderNote(source.id, target.id);
  } else if (target.kind === 'folder') {
    // The store refuses a move into the folder's own subtree.
    ops.moveFolder(source.id, folder);
  }
}

// A folder press becomes a drag only after the pointer has gone this far across or down.
export const folderDragThreshold = 5;

export function passedThreshold(from: { x: number; y: number }, to: { x: number; y: number }): boolean {
  return Math.abs(to.x - from.x) >= folderDragThreshold || Math.abs(to.y - from.y) >= folderDragThreshold;
}
