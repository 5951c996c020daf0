import { afterEach, describe, expect, it, vi } from 'vitest';
import type { FinanceEntry } from '../store/types';
import { readAmountText } from '../frame/amountText';
import { allMonths, canSave, financeEntryDefaults, listEntries, monthChoices } from './financeList';

// Node takes a new TZ at once, so one test can move the machine across zones.
afterEach(() => {
  vi.unstubAllEnvs();
});

const entry = (id: string, date: string, kind: FinanceEntry['kind'] = 'income'): FinanceEntry => ({
  id,
  kind,
  amount: 1,
  currency: 'TRY',
  category: 'Diğer',
  note: '',
  client: '',
  date,
});

// Store order: the newest added first.
const book = [
  entry('jan-31', '2026-01-31'),
  entry('feb-01', '2026-02-01', 'expense'),
  entry('dec-31', '2025-12-31'),
  entry('feb-28-b', '2026-02-28'),
  entry('feb-28-a', '2026-02-28', 'expense'),
  entry('mar-01', '2026-03-01'),
];
const ids = (entries: FinanceEntry[]) => entries.map((e) => e.id);

describe('month filter', () => {
  it.each(['UTC', 'Pacific/Kiritimati', 'Pacific/Pago_Pago', 'America/Sao_Paulo'])(
    'puts the last and first days of a month in their own month in %s',
    (zone) => {
      vi.stubEnv('TZ', zone);
      expect(monthChoices(book)).toEqual(['2026-03', '2026-02', '2026-01', '2025-12']);
      expect(ids(listEntries(book, 'all', '2026-02'))).toEqual(['feb-28-b', 'feb-28-a', 'feb-01']);
      expect(ids(listEntries(book, 'all', '2026-01'))).toEqual(['jan-31']);
      expect(ids(listEntries(book, 'expense', '2026-02'))).toEqual(['feb-28-a', 'feb-01']);
    },
  );

  it('lists all months newest first, keeping the store order within a day, and an undated entry last', () => {
    const undated = { ...entry('undated', ''), date: undefined as unknown as string };
    const listed = listEntries([undated, ...book], 'all', allMonths);
    expect(ids(listed)).toEqual(['mar-01', 'feb-28-b', 'feb-28-a', 'feb-01', 'jan-31', 'dec-31', 'undated']);
    expect(monthChoices([undated])).toEqual([]);
  });

  it('lists an entry of an unknown kind with the income, as it is counted', () => {
    const gift = { ...entry('gift', '2026-02-10'), kind: 'gift' as FinanceEntry['kind'] };
    expect(ids(listEntries([gift, ...book], 'income', '2026-02'))).toEqual(['feb-28-b', 'gift']);
    expect(ids(listEntries([gift, ...book], 'expense', '2026-02'))).toEqual(['feb-28-a', 'feb-01']);
  });

  it('starts a new entry on the local day of the moment the dialog opens, whatever the zone', () => {
    const lateJanuaryUtc = new Date(Date.UTC(2026, 0, 31, 23, 30));
    vi.stubEnv('TZ', 'Pacific/Kiritimati');
    expect(financeEntryDefaults(lateJanuaryUtc).date).toBe('2026-02-01');
    vi.stubEnv('TZ', 'Pacific/Pago_Pago');
    expect(financeEntryDefaults(lateJanuaryUtc).date).toBe('2026-01-31');
  });
});

describe('save rule', () => {
  const draft = financeEntryDefaults(new Date(2026, 2, 5));

  // The field hands the dialog NaN for text that is no amount.
  it.each([
    ['', 0, false],
    ['0', 0, false],
    ['-5', -5, false],
    ['abc', Number.NaN, false],
    ['1e400', Number.NaN, false],
    ['0.01', 0.01, true],
    ['12,5', 12.5, true],
  ])('an amount field holding %j reads %d and saves: %s', (text, amount, saves) => {
    const read = readAmountText(text) ?? Number.NaN;
    expect(read).toBe(amount);
    expect(canSave({ ...draft, amount: read })).toBe(saves);
  });

  it('does not save an entry whose date field was cleared', () => {
    expect(canSave({ ...draft, amount: 10, date: '' })).toBe(false);
  });
});
