// The store members the editor's component tests hand it: plain records and spies, reset before each test.
// Tests replace the editor's store module with one that returns this object.
import { vi } from 'vitest';
import type { Domain, Note } from '../../store/types';
import type { EditorStore } from './editorStore';

export const store: EditorStore = {
  notes: [],
  domains: [],
  updateNote: vi.fn(),
  openNoteByTitle: vi.fn(),
  flushSaves: vi.fn(),
};

export function resetStore(notes: Note[] = [], domains: Domain[] = []): void {
  store.notes = notes;
  store.domains = domains;
  store.updateNote = vi.fn();
  store.openNoteByTitle = vi.fn();
  store.flushSaves = vi.fn();
}

