// The store members the editor reads and calls, in one place.
import { useStore } from '../../store/StoreProvider';
import type { Domain, Note } from '../../store/types';

export interface EditorStore {
  notes: Note[];
  domains: Domain[];
  updateNote: (id: string, patch: Partial<Note>) => void;
  openNoteByTitle: (title: string) => void;
}

export function useEditorStore(): EditorStore {
  const { notes, domains, updateNote, openNoteByTitle } = useStore();
  return { notes, domains, updateNote, openNoteByTitle };
}
