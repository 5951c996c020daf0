// Stand-in for the store's plain-text cache until it lands: each note's text is parsed once per (id, updated).
import { htmlToText } from '../store/model';
import type { Note } from '../store/types';

const cache = new Map<string, { updated: number; text: string }>();

export function notePlainText(note: Note): string {
  const hit = cache.get(note.id);
  if (hit && hit.updated === note.updated) return hit.text;
  const text = htmlToText(note.body);
  cache.set(note.id, { updated: note.updated, text });
  return text;
}
