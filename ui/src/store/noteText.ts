// The plain text of each note's body, made once per version of the note. The global search, the note list's search
// and the backlinks all read every note's text on every key press; turning 5,000 bodies of HTML into text each time
// costs far more than a frame, so the text is kept here by note id and `updated` (and the body itself, since a
// restored file may bring another body under the same stamp).
import { htmlToText } from './model';
import type { Note } from './types';

interface Entry {
  updated: number;
  body: string;
  text: string;
  lower: string | null;
}

const cache = new Map<string, Entry>();

function entryOf(note: Note): Entry {
  const body = typeof note.body === 'string' ? note.body : '';
  const found = cache.get(note.id);
  if (found && found.updated === note.updated && found.body === body) return found;
  const entry: Entry = { updated: note.updated, body, text: htmlToText(body), lower: null };
  cache.set(note.id, entry);
  return entry;
}

// The body's text as the reader sees it (tags dropped, entities decoded); "" for a locked note's empty body.
export function notePlainText(note: Note): string {
  return entryOf(note).text;
}

// The same text lower-cased, for matching a lower-cased query without lower-casing every body on every key press.
export function noteLowerText(note: Note): string {
  const entry = entryOf(note);
  entry.lower ??= entry.text.toLowerCase();
  return entry.lower;
}
