import { makeId } from './model';
import { addEntry, deleteEntry, updateEntry, type Patch } from './recordChanges';
import type { NewRecord, StoreState, VaultEntry } from '../types';

export function addVault(s: StoreState, e: NewRecord<VaultEntry>, id = makeId('v')): StoreState {
  return addEntry(s, 'vault', e, id, false);
}
export function updateVault(s: StoreState, id: string, p: Patch<VaultEntry>): StoreState {
  return updateEntry(s, 'vault', id, p);
}
export function deleteVault(s: StoreState, id: string): StoreState {
  return deleteEntry(s, 'vault', id);
}

// Every entry at once: the vault's re-protection under a new app password replaces them in one step.
export function replaceVault(s: StoreState, entries: readonly VaultEntry[]): StoreState {
  return entries === s.vault ? s : { ...s, vault: [...entries] };
}
