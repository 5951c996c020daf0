import { describe, expect, it } from 'vitest';
import type { FinanceEntry } from '../store/types';
import {
  convertAmount,
  financeTotals,
  formatEntryAmount,
  formatMoney,
  formatMoneyList,
  rateLine,
  showTotal,
} from './money';
import type { ExchangeRates } from './rates';

const rates: ExchangeRates = { rates: { USD: 1, TRY: 40, EUR: 0.9 }, ts: 0 };
const withRates = (r: Record<string, unknown>): ExchangeRates => ({ rates: r, ts: 0 });

function entry(kind: FinanceEntry['kind'], amount: number, currency: FinanceEntry['currency']): FinanceEntry {
  return { id: `f-${kind}-${amount}-${currency}`, kind, amount, currency, category: 'Diğer', note: '', client: '', date: '2026-03-05' };
}

describe('convertAmount', () => {
  it.each([
    ['dollars to lira', 100, 'USD', 'TRY', rates, 4000],
    ['lira to euro, through the dollar', 4000, 'TRY', 'EUR', rates, 90],
    ['the same currency', 12.5, 'EUR', 'EUR', rates, 12.5],
    ['a missing from rate', 50, 'EUR', 'TRY', withRates({ USD: 1, TRY: 40 }), 50],
    ['a zero to rate', 50, 'USD', 'TRY', withRates({ USD: 1, TRY: 0 }), 50],
    ['a rate that is text', 50, 'USD', 'TRY', withRates({ USD: 1, TRY: '40' }), 50],
    ['a negative rate', 50, 'USD', 'TRY', withRates({ USD: 1, TRY: -40 }), 50],
    ['no rates', 50, 'USD', 'TRY', null, 50],
  ] as const)('%s', (_case, amount, from, to, r, expected) => {
    expect(convertAmount(amount, from, to, r)).toBeCloseTo(expected, 9);
  });
});

describe('totals', () => {
  const book = [entry('income', 1000, 'TRY'), entry('income', 100, 'USD'), entry('expense', 50, 'EUR')];

  it.each([
    ['all rates, base TRY', rates, 'TRY', { income: '₺5.000', incomeSub: '₺1.000 · $100', expense: '₺2.222', net: '₺2.778' }],
    ['all rates, base USD', rates, 'USD', { income: '$125', incomeSub: '₺1.000 · $100', expense: '$56', net: '$69' }],
    // The euro has no rate: it stands beside the converted sum instead of being added to it as 50 lira.
    [
      'a missing rate',
      withRates({ USD: 1, TRY: 40 }),
      'TRY',
      { income: '₺5.000', incomeSub: '₺1.000 · $100', expense: '€50', net: '₺5.000 · €-50' },
    ],
    ['no rates', null, 'TRY', { income: '₺1.000 · $100', incomeSub: null, expense: '€50', net: '₺1.000 · $100 · €-50' }],
  ] as const)('%s', (_case, r, base, expected) => {
    const totals = financeTotals(book);
    const income = showTotal(totals.income, base, r);
    expect(income.value).toBe(expected.income);
    expect(income.sub).toBe(expected.incomeSub);
    expect(showTotal(totals.expense, base, r)).toEqual({ value: expected.expense, sub: null });
    expect(showTotal(totals.net, base, r).value).toBe(expected.net);
  });

  it('rounds a converted total but not a total per currency', () => {
    const totals = financeTotals([entry('income', 10.4, 'TRY')]);
    expect(showTotal(totals.income, 'TRY', rates)).toEqual({ value: '₺10', sub: null });
    expect(showTotal(totals.income, 'TRY', null).value).toBe('₺10,4');
  });

  it('gives a net below zero a hyphen-minus after the symbol, and no sign to a net that comes out even', () => {
    expect(showTotal(financeTotals([entry('expense', 250, 'TRY')]).net, 'TRY', rates).value).toBe('₺-250');
    const even = financeTotals([entry('income', 0.1, 'TRY'), entry('income', 0.2, 'TRY'), entry('expense', 0.3, 'TRY')]);
    expect(showTotal(even.net, 'TRY', rates).value).toBe('₺0');
    expect(showTotal(even.net, 'TRY', null).value).toBe('—');
  });

  it('keeps a currency in its map even when its sum is zero, and shows an empty book as zero', () => {
    const totals = financeTotals([entry('income', 5, 'USD'), entry('expense', 5, 'USD')]);
    expect([...totals.net]).toEqual([['USD', 0]]);
    expect(showTotal(new Map(), 'EUR', rates).value).toBe('€0');
  });
});

describe('entries kept as they were stored', () => {
  // An unknown kind counts as income, a missing currency as lira, an unknown code as itself; a missing amount as 0.
  const stored = (members: Record<string, unknown>) => ({ ...entry('income', 0, 'TRY'), ...members }) as FinanceEntry;

  it.each<[string, Record<string, unknown>, [string, number][], [string, number][], string]>([
    ['an unknown kind', { kind: 'gift', amount: 5 }, [['TRY', 5]], [], '+₺5'],
    ['no kind', { kind: null, amount: 5 }, [['TRY', 5]], [], '+₺5'],
    ['a pound amount', { kind: 'expense', amount: 7, currency: 'GBP' }, [], [['GBP', 7]], '−GBP7'],
    ['no currency', { amount: 3, currency: undefined }, [['TRY', 3]], [], '+₺3'],
    ['no amount', { amount: null }, [['TRY', 0]], [], '+₺0'],
  ])('%s', (_name, members, income, expense, shown) => {
    const totals = financeTotals([stored(members)]);
    expect([[...totals.income], [...totals.expense]]).toEqual([income, expense]);
    expect(formatEntryAmount(stored(members))).toBe(shown);
  });

  it('converts a pound amount at its own rate, never as dollars', () => {
    const totals = financeTotals([stored({ amount: 10, currency: 'GBP' })]);
    expect(showTotal(totals.income, 'TRY', withRates({ USD: 1, TRY: 40, GBP: 0.8 })).value).toBe('₺500');
  });
});

describe('formatMoney', () => {
  it.each([
    [1234.4, 'TRY', '₺1.234'],
    [-1234.4, 'TRY', '₺-1.234'],
    [1234567.5, 'USD', '$1.234.568'],
    [999.5, 'EUR', '€1.000'],
    [-2.5, 'TRY', '₺-2'],
    [-0, 'TRY', '₺0'],
    [-0.4, 'TRY', '₺0'],
    [0, 'USD', '$0'],
  ])('%d %s gives %s', (amount, code, expected) => {
    expect(formatMoney(amount, code)).toBe(expected);
  });
});

describe('formatMoneyList', () => {
  it.each([
    [[['TRY', 1000], ['USD', 100]], '₺1.000 · $100'],
    [[['TRY', 10.4]], '₺10,4'],
    [[['EUR', 1234.56789]], '€1.234,568'],
    [[['USD', -250.5], ['TRY', 0]], '$-250,5'],
    [[['TRY', 0], ['USD', -0]], '—'],
    [[], '—'],
  ] as [[string, number][], string][])('%j gives %s', (parts, expected) => {
    expect(formatMoneyList(new Map(parts))).toBe(expected);
  });
});

describe('table amount and rate line', () => {
  it('signs an expense with a true minus before the symbol', () => {
    expect(formatEntryAmount(entry('expense', 100, 'USD'))).toBe('−$100');
    expect(formatEntryAmount(entry('income', 10.4, 'TRY'))).toBe('+₺10,4');
  });

  it('shows the lira prices of the dollar and, when there is one, of the euro', () => {
    expect(rateLine(rates)).toBe('1$ = ₺40.00 · 1€ = ₺44.44');
    expect(rateLine(withRates({ USD: 1, TRY: 38.456, EUR: 0 }))).toBe('1$ = ₺38.46');
  });
});
