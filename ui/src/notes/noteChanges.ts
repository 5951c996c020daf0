// Which notes a change replaced, so that what is derived from the whole list (its order, its counts, the links to
// the open note) follows a key typed into one note with work for that note alone, whatever the size of the store.
import type { Note } from '../store/types';

// The places where `next` holds another object than `prev`, when both hold the same notes in the same places.
// Null when notes were added, removed or moved, or when more than `limit` of them changed: the caller then derives
// afresh.
export function changedPlaces(prev: readonly Note[], next: readonly Note[], limit = 16): number[] | null {
  if (prev.length !== next.length) return null;
  const places: number[] = [];
  for (let i = 0; i < next.length; i++) {
    if (prev[i] === next[i]) continue;
    if (places.length === limit || prev[i]?.id !== next[i]?.id) return null;
    places.push(i);
  }
  return places;
}
