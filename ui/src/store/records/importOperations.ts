// A restored file replaces the collections.
import { importedState } from '../saving/storeFile';
import type { StoreData, StoreState } from '../types';

// Replaces the collections from a restored StoreData object; the caller has checked its notes and domains. Every
// record is read through its types, so a hand-edited file cannot leave a member that a screen trips over.
export function importData(state: StoreState, data: Partial<Record<keyof StoreData, unknown>>): StoreState {
  return importedState(state, data);
}
