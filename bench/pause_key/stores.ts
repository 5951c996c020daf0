// The two stores of the pause-key benchmark as data-backup.json texts: 2,000 notes of Turkish text that still fit
// WebKit's local storage (about 2.0–2.3 M characters, each counted as two bytes), and the same store with only the
// note that is typed into. Every other collection is the same in both, so only the note count differs.
import type { Note, StoreData } from '../../ui/src/store/types';
import { benchData, benchNow } from '../store/data';

export interface PauseKeyStores {
  large: string;
  small: string;
  // The note both stores hold and the benchmark types into.
  noteId: string;
  noteCount: number;
}

// The first paragraphs of a body, like the start and search benchmark's store: a note of a few hundred characters.
function shortBody(body: string, paragraphs: number): string {
  const parts = body.split('</p>');
  return parts.length > paragraphs ? parts.slice(0, paragraphs).join('</p>') + '</p>' : body;
}

export function pauseKeyStores(noteCount = 2000, paragraphs = 2): PauseKeyStores {
  const data = benchData(20250601, Math.ceil(noteCount * 1.1), 0);
  // No trash (the start would purge old trash and change the size) and no reminders (past ones would fire
  // notifications in the middle of the timing).
  const notes: Note[] = data.notes
    .filter((n) => !n.deleted)
    .slice(0, noteCount)
    .map((n) => ({ ...n, body: shortBody(n.body, paragraphs), reminder: null, deletedAt: undefined }));
  // The typed note: a plain one, pinned and newest, so it heads the list above the long folder tree.
  const index = notes.findIndex((n) => !n.locked && !n.archived && n.body.length > 200);
  const typed: Note = { ...notes[index], pinned: true, updated: benchNow + 60_000, folderId: null, color: null };
  notes[index] = typed;
  const store = (list: Note[]): string => JSON.stringify({ ...data, notes: list } satisfies StoreData);
  return { large: store(notes), small: store([typed]), noteId: typed.id, noteCount: notes.length };
}
