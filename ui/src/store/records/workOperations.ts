import { makeId } from './model';
import { addEntry, deleteEntry } from './recordChanges';
import type { NewRecord, StoreState, WorkEntry } from '../types';

export function addWork(s: StoreState, e: NewRecord<WorkEntry>, id = makeId('w')): StoreState {
  return addEntry(s, 'work', e, id, true);
}
export function deleteWork(s: StoreState, id: string): StoreState {
  return deleteEntry(s, 'work', id);
}
