// A restored file replaces the collections.
import { readCollection } from './recordMembers';
import type { StoreData, StoreState } from './types';
import { startView } from './viewOperations';

// Replaces the collections from a restored StoreData object; the caller has checked its notes and domains. Every
// record is read through its types, so a hand-edited file cannot leave a member that a screen trips over.
export function importData(state: StoreState, data: Partial<Record<keyof StoreData, unknown>>): StoreState {
  const next: StoreState = { ...state };
  const notes = readCollection('notes', data.notes);
  if (notes) Object.assign(next, { notes }, startView(notes));
  next.folders = readCollection('folders', data.folders) ?? [];
  const domains = readCollection('domains', data.domains);
  if (domains) next.domains = domains;
  next.finance = readCollection('finance', data.finance) ?? [];
  next.bookmarks = readCollection('bookmarks', data.bookmarks) ?? [];
  next.vault = readCollection('vault', data.vault) ?? [];
  next.work = readCollection('work', data.work) ?? [];
  return next;
}
