// The store members the editor reads and calls, in one place.
import { useStoreOps, useStoreValue } from '../../store/StoreProvider';
import type { Domain, Note } from '../../store/types';

export interface EditorStore {
  notes: Note[];
  domains: Domain[];
  updateNote: (id: string, patch: Partial<Note>) => void;
  openNoteByTitle: (title: string) => void;
  flushSaves: () => Promise<void> | void;
}

export function useEditorStore(): EditorStore {
  const notes = useStoreValue((s) => s.notes);
  const domains = useStoreValue((s) => s.domains);
  const { updateNote, openNoteByTitle, flushSaves } = useStoreOps();
  return { notes, domains, updateNote, openNoteByTitle, flushSaves };
}
