// What the income and expense screen lists: new-entry defaults, the category and filter choices, and the order.
import { toDayKey } from '../base/dayText';
import type { FinanceEntry, NewRecord } from '../store/types';
import { kindOf } from './financeEntry';

export type FinanceDraft = NewRecord<FinanceEntry> & { id?: string };

export const financeCategories: readonly string[] = [
  'Web Tasarım',
  'Hosting',
  'Domain',
  'Bakım',
  'SEO',
  'Danışmanlık',
  'Yazılım',
  'Vergi',
  'Diğer',
];

// Taken at the moment a dialog opens, so a window left open across midnight starts new entries on the new day.
export function financeEntryDefaults(now: Date = new Date()): FinanceDraft {
  return { kind: 'income', amount: 0, currency: 'TRY', category: 'Web Tasarım', note: '', client: '', date: toDayKey(now) };
}

export type KindFilter = 'all' | FinanceEntry['kind'];
export const allMonths = 'all';

const monthText = /^\d{4}-\d{2}/;

// The month is read from the day text itself, never through a Date, so it cannot shift with the time zone.
function monthOf(entry: FinanceEntry): string | null {
  const date = typeof entry.date === 'string' ? entry.date : '';
  return monthText.test(date) ? date.slice(0, 7) : null;
}

export function monthChoices(entries: readonly FinanceEntry[]): string[] {
  const months = new Set<string>();
  for (const entry of entries) {
    const month = monthOf(entry);
    if (month) months.add(month);
  }
  return [...months].sort().reverse();
}

// Newest day first; entries of one day keep the store's order (the newest added first). An entry without a day
// text sorts last.
export function listEntries(entries: readonly FinanceEntry[], kind: KindFilter, month: string): FinanceEntry[] {
  const listed = entries.filter(
    (entry) => (kind === 'all' || kindOf(entry) === kind) && (month === allMonths || monthOf(entry) === month),
  );
  const dateOf = (entry: FinanceEntry) => (typeof entry.date === 'string' ? entry.date : '');
  return listed.sort((a, b) => {
    const da = dateOf(a);
    const db = dateOf(b);
    return da === db ? 0 : da < db ? 1 : -1;
  });
}

// "Kaydet" takes an entry only with an amount above zero (an amount field whose text is none reads NaN) and a day
// to file it under.
export function canSave(draft: FinanceDraft): boolean {
  return draft.amount > 0 && /^\d{4}-\d{2}-\d{2}$/.test(draft.date);
}
