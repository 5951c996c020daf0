// A stored note may come from an older file or an outside import: members of the wrong kind open as empty values
// instead of breaking the editor.
import type { Note } from '../../store/types';

export function textOf(value: unknown): string {
  return typeof value === 'string' ? value : '';
}

export function tagsOf(note: Pick<Note, 'tags'>): string[] {
  const tags: unknown = note.tags;
  return Array.isArray(tags) && tags.every((tag) => typeof tag === 'string') ? tags : [];
}

// The tags after committing the typed text, or null when nothing is to change (blank, or already present with
// the same letter case).
export function tagsAfterCommit(tags: readonly string[], typed: string): string[] | null {
  let tag = typed.trim();
  if (tag.startsWith('#')) tag = tag.slice(1);
  if (tag === '' || tags.includes(tag)) return null;
  return [...tags, tag];
}

export function tagsWithout(tags: readonly string[], tag: string): string[] {
  return tags.filter((entry) => entry !== tag);
}
