import { makeId } from './model';
import { addEntry, deleteEntry, updateEntry, type Patch } from './recordChanges';
import type { Bookmark, NewRecord, StoreState } from '../types';

export function addBookmark(s: StoreState, e: NewRecord<Bookmark>, id = makeId('b')): StoreState {
  return addEntry(s, 'bookmarks', e, id, false);
}
export function updateBookmark(s: StoreState, id: string, p: Patch<Bookmark>): StoreState {
  return updateEntry(s, 'bookmarks', id, p);
}
export function deleteBookmark(s: StoreState, id: string): StoreState {
  return deleteEntry(s, 'bookmarks', id);
}
