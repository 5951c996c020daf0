// How the screen reads a stored entry where it computes with it. Records kept as they were stored may carry a
// kind or currency outside the known ones, or none (absent, null): the kind then counts as income, a missing
// currency as lira, and any other currency code as itself (rates know far more codes than the three offered).
import type { FinanceEntry } from '../store/types';

export type EntryKind = FinanceEntry['kind'];

export function kindOf(entry: Pick<FinanceEntry, 'kind'>): EntryKind {
  return entry.kind === 'expense' ? 'expense' : 'income';
}

export function currencyOf(entry: Pick<FinanceEntry, 'currency'>): string {
  const code: unknown = entry.currency;
  return typeof code === 'string' && code !== '' ? code : 'TRY';
}

export function amountOf(entry: Pick<FinanceEntry, 'amount'>): number {
  return typeof entry.amount === 'number' && Number.isFinite(entry.amount) ? entry.amount : 0;
}
