import { snippetAround } from '../../store/records/model';
import { noteLowerText, notePlainText } from '../../store/records/noteText';
import type { Domain, Note } from '../../store/types';
import { textOf } from '../../vault/vaultRecord';

export interface NoteHit {
  id: string;
  title: string;
  // Empty when the hit is in the title only.
  snip: string;
}

export interface SearchResults {
  notes: NoteHit[];
  domains: Domain[];
}

export const noteHitLimit = 8;
export const domainHitLimit = 5;

// Notes by title or text (a locked note by its title only), domains by name. The walk over the notes stops at the
// last hit that counts; each note's text comes from the shared cache. Members of the wrong type read as text.
export function searchEverything(
  notes: readonly Note[],
  domains: readonly Domain[],
  typed: string,
  untitled: string,
): SearchResults {
  const q = typed.trim().toLowerCase();
  if (!q) return { notes: [], domains: [] };
  const noteHits: NoteHit[] = [];
  for (const note of notes) {
    if (noteHits.length >= noteHitLimit) break;
    if (note.deleted || note.archived) continue;
    const title = textOf(note.title);
    const inText = !note.locked && noteLowerText(note).includes(q);
    if (!inText && !title.toLowerCase().includes(q)) continue;
    const snip = inText ? snippetAround(notePlainText(note), q) : '';
    noteHits.push({ id: textOf(note.id), title: title || untitled, snip });
  }
  const domainHits = domains.filter((d) => textOf(d.name).toLowerCase().includes(q)).slice(0, domainHitLimit);
  return { notes: noteHits, domains: domainHits };
}
