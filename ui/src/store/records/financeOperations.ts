import { makeId } from './model';
import { addEntry, deleteEntry, updateEntry, type Patch } from './recordChanges';
import type { FinanceEntry, NewRecord, StoreState } from '../types';

export function addFinance(s: StoreState, e: NewRecord<FinanceEntry>, id = makeId('f')): StoreState {
  return addEntry(s, 'finance', e, id, false);
}
export function updateFinance(s: StoreState, id: string, p: Patch<FinanceEntry>): StoreState {
  return updateEntry(s, 'finance', id, p);
}
export function deleteFinance(s: StoreState, id: string): StoreState {
  return deleteEntry(s, 'finance', id);
}
