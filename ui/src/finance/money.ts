// Amounts in the three currencies: conversion at dollar-based rates, the Turkish number forms and the totals of
// the listed entries.
import { currencySymbols } from '../store/records/model';
import type { Currency, FinanceEntry } from '../store/types';
import { amountOf, currencyOf, kindOf } from './financeEntry';
import type { ExchangeRates } from './rates';

export type MoneyMap = Map<string, number>;

function symbolOf(code: string): string {
  return currencySymbols[code as Currency] ?? code;
}

// A rate counts only as a positive finite number: a stored or served value of 0, a text or a negative would
// otherwise turn a total into Infinity, NaN or a wrong sign.
export function usableRate(rates: ExchangeRates | null, code: string): number | null {
  const value = rates?.rates?.[code];
  return typeof value === 'number' && Number.isFinite(value) && value > 0 ? value : null;
}

export function canConvert(from: string, to: string, rates: ExchangeRates | null): boolean {
  return from === to || (usableRate(rates, from) !== null && usableRate(rates, to) !== null);
}

// A cross rate through the dollar; without both rates the amount comes back unchanged.
export function convertAmount(amount: number, from: string, to: string, rates: ExchangeRates | null): number {
  const fromRate = usableRate(rates, from);
  const toRate = usableRate(rates, to);
  if (from === to || fromRate === null || toRate === null) return amount;
  return (amount / fromRate) * toRate;
}

function groupThousands(digits: string): string {
  return digits.replace(/\B(?=(\d{3})+(?!\d))/g, '.');
}

// Written by hand rather than through Intl so that every engine gives the same "." grouping and "-" sign; a
// value that rounds to zero never shows a sign.
function turkishNumber(amount: number, decimals: number): string {
  const factor = 10 ** decimals;
  const rounded = Math.round(amount * factor) / factor;
  if (rounded === 0 || !Number.isFinite(rounded)) return Number.isFinite(rounded) ? '0' : String(rounded);
  const [whole, fraction = ''] = Math.abs(rounded).toFixed(decimals).split('.');
  const trimmed = fraction.replace(/0+$/, '');
  return `${rounded < 0 ? '-' : ''}${groupThousands(whole)}${trimmed ? `,${trimmed}` : ''}`;
}

// Rounded to a whole number, halves upward.
export function formatMoney(amount: number, code: string): string {
  return `${symbolOf(code)}${turkishNumber(amount, 0)}`;
}

// Not rounded beyond three decimals; an amount that shows as zero there is left out like a zero.
export function formatAmount(amount: number): string {
  return turkishNumber(amount, 3);
}

export function formatMoneyList(map: MoneyMap): string {
  const parts: string[] = [];
  for (const [code, amount] of map) {
    const text = formatAmount(amount);
    if (text !== '0') parts.push(`${symbolOf(code)}${text}`);
  }
  return parts.length > 0 ? parts.join(' · ') : '—';
}

export interface FinanceTotals {
  income: MoneyMap;
  expense: MoneyMap;
  net: MoneyMap;
}

function addTo(map: MoneyMap, code: string, amount: number) {
  map.set(code, (map.get(code) ?? 0) + amount);
}

export function financeTotals(entries: readonly FinanceEntry[]): FinanceTotals {
  const totals: FinanceTotals = { income: new Map(), expense: new Map(), net: new Map() };
  for (const entry of entries) {
    const amount = amountOf(entry);
    const code = currencyOf(entry);
    if (kindOf(entry) === 'income') {
      addTo(totals.income, code, amount);
      addTo(totals.net, code, amount);
    } else {
      addTo(totals.expense, code, amount);
      addTo(totals.net, code, -amount);
    }
  }
  return totals;
}

export interface TotalDisplay {
  // The total as it stands on a card.
  value: string;
  // The map per currency under a converted total of more than one currency; null when there is none.
  sub: string | null;
}

// Without rates the map is shown per currency. With rates, what converts is summed in the base currency and any
// currency without a usable rate stands beside that sum on its own, never added to it in its own units.
export function showTotal(map: MoneyMap, base: Currency, rates: ExchangeRates | null): TotalDisplay {
  if (rates === null) return { value: formatMoneyList(map), sub: null };
  let converted = 0;
  let anyConverted = false;
  const unconverted: MoneyMap = new Map();
  for (const [code, amount] of map) {
    if (canConvert(code, base, rates)) {
      converted += convertAmount(amount, code, base, rates);
      anyConverted = true;
    } else {
      unconverted.set(code, amount);
    }
  }
  const rest = formatMoneyList(unconverted);
  const parts = anyConverted || rest === '—' ? [formatMoney(converted, base)] : [];
  if (rest !== '—') parts.push(rest);
  return { value: parts.join(' · '), sub: map.size > 1 ? formatMoneyList(map) : null };
}

// "1$ = ₺40.00 · 1€ = ₺44.44": the lira price of a dollar and, when the rates hold a euro, of a euro.
export function rateLine(rates: ExchangeRates): string {
  const lira = usableRate(rates, 'TRY');
  if (lira === null) return '1$ = ₺—';
  const euro = usableRate(rates, 'EUR');
  return `1$ = ₺${lira.toFixed(2)}${euro === null ? '' : ` · 1€ = ₺${(lira / euro).toFixed(2)}`}`;
}

// The fetch time in the Turkish form in both languages: "5 Mar 14:03".
export function formatFetchTime(ts: number): string {
  return new Date(ts).toLocaleString('tr-TR', { day: 'numeric', month: 'short', hour: '2-digit', minute: '2-digit' });
}

// A table amount: the kind's sign (a true minus for expenses), the symbol and the amount as entered.
export function formatEntryAmount(entry: FinanceEntry): string {
  return `${kindOf(entry) === 'income' ? '+' : '−'}${symbolOf(currencyOf(entry))}${formatAmount(amountOf(entry))}`;
}
