// Renewal readers. Two day counts live side by side on purpose: the screen counts local calendar days
// (`daysUntil`), while the notices, the tray tooltip and the rail's badge read a date as midnight UTC and round the
// time from now up to whole days, so they change at midnight UTC. Each keeps its own; the tests hold both.
import { dayMs, dayTextPattern } from '../base/dayText';
import { daysUntil, renewalTotalsByCurrency, type CurrencyTotals } from '../store/records/model';
import type { Domain } from '../store/types';
import { datesOf, serviceOf, services, serviceWords, type DatedDomain, type Service } from './domainRecord';

export type RenewalStatus = 'crit' | 'warn' | 'ok';

// Days from now to the date read as midnight UTC, rounded up; NaN for a text that is not a day text.
export function renewalDays(date: string, now: number): number {
  const m = dayTextPattern.exec(date);
  if (!m) return Number.NaN;
  const midnight = Date.UTC(Number(m[1]), Number(m[2]) - 1, Number(m[3]));
  // Math.ceil of an exact whole count below zero gives -0; a count is a plain integer.
  return Math.ceil((midnight - now) / dayMs) || 0;
}

export function renewalStatus(days: number): RenewalStatus {
  if (days <= 7) return 'crit';
  if (days <= 30) return 'warn';
  return 'ok';
}

// The screen's count: local calendar days. Dates that are no day text are left out.
export function soonestRenewalDays(domain: Domain, now: Date = new Date()): number | null {
  let soonest: number | null = null;
  for (const { date } of datesOf(domain)) {
    const days = daysUntil(date, now);
    if (Number.isNaN(days)) continue;
    if (soonest === null || days < soonest) soonest = days;
  }
  return soonest;
}

const dueDays = 30;

export function dueSoonCount(domains: readonly Domain[], now: Date = new Date()): number {
  let count = 0;
  for (const domain of domains) {
    const days = soonestRenewalDays(domain, now);
    if (days !== null && days <= dueDays) count += 1;
  }
  return count;
}

// The rail's badge: the same rule as dueSoonCount, counted the UTC way.
export function renewalBadgeCount(domains: readonly DatedDomain[], now: number): number {
  let count = 0;
  for (const domain of domains) {
    const days = datesOf(domain)
      .map(({ date }) => renewalDays(date, now))
      .filter((value) => !Number.isNaN(value));
    if (days.length > 0 && Math.min(...days) <= dueDays) count += 1;
  }
  return count;
}

export interface YearlyTotals {
  total: CurrencyTotals;
  bizde: CurrencyTotals;
  musteride: CurrencyTotals;
}

function addInto(table: CurrencyTotals, currency: string, amount: number): void {
  table.set(currency, (table.get(currency) ?? 0) + amount);
}

// Over all domains in store order; currencies keep the order they first appear in.
export function yearlyTotals(domains: readonly Domain[]): YearlyTotals {
  const totals: YearlyTotals = { total: new Map(), bizde: new Map(), musteride: new Map() };
  for (const domain of domains) {
    for (const [currency, amount] of renewalTotalsByCurrency(domain)) addInto(totals.total, currency, amount);
    for (const service of services) {
      const { owner, price, currency } = serviceOf(domain, service);
      if (price <= 0) continue;
      if (owner === 'bizde') addInto(totals.bizde, currency, price);
      else if (owner === 'müşteride') addInto(totals.musteride, currency, price);
    }
  }
  return totals;
}

export interface UpcomingRenewal {
  id: number;
  name: string;
  kind: (typeof serviceWords)[Service];
  date: string;
  days: number;
  owner: string | null;
}

const upcomingDays = 90;

// Every service date at most 90 days ahead, overdue ones however old, nearest first (ties keep store order).
export function upcomingRenewals(domains: readonly Domain[], now: Date = new Date()): UpcomingRenewal[] {
  const rows: UpcomingRenewal[] = [];
  for (const domain of domains) {
    for (const { service, date } of datesOf(domain)) {
      const days = daysUntil(date, now);
      if (Number.isNaN(days) || days > upcomingDays) continue;
      rows.push({ id: domain.id, name: domain.name, kind: serviceWords[service], date, days, owner: serviceOf(domain, service).owner });
    }
  }
  return rows.sort((a, b) => a.days - b.days);
}

