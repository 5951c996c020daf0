// What the domain table shows: filters, registrar choices, sort order and the year addition of the bulk action.
import { pad2, toDayKey } from '../base/dayText';
import { renewalTotal } from '../store/records/model';
import type { Domain } from '../store/types';
import { renewalStatus, soonestRenewalDays, type RenewalStatus } from './renewal';

export type SortKey = 'name' | 'domainDate' | 'hostingDate' | 'mailDate' | 'total';

export interface Sort {
  key: SortKey;
  dir: 1 | -1;
}

export const initialSort: Sort = { key: 'domainDate', dir: 1 };

export interface Filters {
  search: string;
  registrar: string;
  status: 'all' | RenewalStatus;
}

// Code-unit order: capitals before small letters, no locale rules.
function byCodeUnits(a: string, b: string): number {
  return a < b ? -1 : a > b ? 1 : 0;
}

export function registrarOptions(domains: readonly Domain[]): string[] {
  const seen = new Set<string>();
  for (const d of domains) if (typeof d.registrar === 'string' && d.registrar !== '') seen.add(d.registrar);
  return [...seen].sort(byCodeUnits);
}

// A registrar that no domain carries any more would leave an empty table that the drop-down cannot name: such a
// filter counts as "all".
export function effectiveRegistrar(registrar: string, options: readonly string[]): string {
  return registrar === 'all' || options.includes(registrar) ? registrar : 'all';
}

export function filterDomains(domains: readonly Domain[], filters: Filters, now: Date = new Date()): Domain[] {
  const search = filters.search.toLowerCase();
  return domains.filter((d) => {
    if (search !== '' && !String(d.name ?? '').toLowerCase().includes(search)) return false;
    if (filters.registrar !== 'all' && d.registrar !== filters.registrar) return false;
    if (filters.status === 'all') return true;
    const days = soonestRenewalDays(d, now);
    return days === null ? filters.status === 'ok' : renewalStatus(days) === filters.status;
  });
}

function dateOf(d: Domain, key: 'domainDate' | 'hostingDate' | 'mailDate'): string | null {
  const value = d[key];
  return typeof value === 'string' && value !== '' ? value : null;
}

// Ascending compare for one key; an undated domain goes after every dated one ascending and before them
// descending, which is exactly what reversing the comparison gives.
function compareBy(key: SortKey): (a: Domain, b: Domain) => number {
  if (key === 'name') return (a, b) => byCodeUnits(String(a.name ?? ''), String(b.name ?? ''));
  if (key === 'total') return (a, b) => renewalTotal(a) - renewalTotal(b);
  return (a, b) => {
    const x = dateOf(a, key);
    const y = dateOf(b, key);
    if (x === null || y === null) return x === y ? 0 : x === null ? 1 : -1;
    return byCodeUnits(x, y);
  };
}

// Stable in both directions: equal keys keep store order.
export function sortDomains(domains: readonly Domain[], sort: Sort): Domain[] {
  const compare = compareBy(sort.key);
  return [...domains].sort((a, b) => sort.dir * compare(a, b));
}

export function nextSort(current: Sort, key: SortKey): Sort {
  return current.key === key ? { key, dir: current.dir === 1 ? -1 : 1 } : { key, dir: 1 };
}

function isLeapYear(year: number): boolean {
  return (year % 4 === 0 && year % 100 !== 0) || year % 400 === 0;
}

// Whole years on a YYYY-MM-DD date (today's local date when there is none); 29 February becomes 28 February in a
// year that has none, and no other day moves.
export function addYears(date: string | null | undefined, years: number, now: Date = new Date()): string {
  const base = date ? date.slice(0, 10) : toDayKey(now);
  const [year, month, day] = base.split('-').map(Number);
  const newYear = year + years;
  const newDay = month === 2 && day === 29 && !isLeapYear(newYear) ? 28 : day;
  return `${newYear}-${pad2(month)}-${pad2(newDay)}`;
}
