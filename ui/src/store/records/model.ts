// Small pure helpers over the records, shared by the store and the screens.
import { dayMs, dayTextPattern, pad2 } from '../../base/dayText';
import { linkMatches } from '../../base/linkText';
import { lowerWithOrigins } from '../../base/lowerCase';
import type { Currency, Domain, Note, Owner } from '../types';

// Random, never compared with existing ids: seven base-36 digits make a clash practically impossible.
export function makeId(prefix = 'id'): string {
  return `${prefix}-${Math.random().toString(36).slice(2, 9)}`;
}

// A blank note; the store's new notes and the first run's welcome note start from it.
export function newNote(id: string, folderId: string | null, now: number): Note {
  return {
    id,
    title: '',
    body: '',
    tags: [],
    pinned: false,
    locked: false,
    enc: null,
    deleted: false,
    archived: false,
    reminder: null,
    color: null,
    folderId,
    updated: now,
  };
}

// Local midnight of a day text; null when the text is not one.
function localMidnight(day: string | null | undefined): Date | null {
  const m = typeof day === 'string' ? dayTextPattern.exec(day) : null;
  if (!m) return null;
  return new Date(Number(m[1]), Number(m[2]) - 1, Number(m[3]));
}

// "" for a text that is not a day text.
export function formatDate(day: string | null | undefined): string {
  const d = localMidnight(day);
  if (!d) return '';
  return `${pad2(d.getDate())}.${pad2(d.getMonth() + 1)}.${d.getFullYear()}`;
}

// Rounded, so a span across a daylight-saving change still counts whole days. NaN for a text that is not a day text.
export function daysUntil(day: string | null | undefined, now: Date = new Date()): number {
  const d = localMidnight(day);
  if (!d) return Number.NaN;
  const today = new Date(now.getFullYear(), now.getMonth(), now.getDate());
  return Math.round((d.getTime() - today.getTime()) / dayMs);
}

export function extractLinks(text: string): string[] {
  const titles: string[] = [];
  for (const m of linkMatches(text)) titles.push(m[1].trim());
  return titles;
}

// A template's content is inert: no script runs and no image is fetched while it is parsed.
export function htmlToText(html: string): string {
  if (!html) return '';
  const template = document.createElement('template');
  template.innerHTML = html;
  return template.content.textContent ?? '';
}

// The text around the first hit of the query, in any letter case; cut from the original even where lower-casing changes lengths ("İ" becomes two units).
export function snippetAround(text: string, query: string, before = 24, after = 46): string {
  const { lower, origin } = lowerWithOrigins(text);
  const q = query.toLowerCase();
  const at = lower.indexOf(q);
  if (at < 0) return text.slice(0, before + after).trim();
  const hitStart = origin[at];
  const hitEnd = origin[at + q.length];
  const start = Math.max(0, hitStart - before);
  const end = Math.min(text.length, hitEnd + after);
  return `${start > 0 ? '…' : ''}${text.slice(start, end).trim()}${end < text.length ? '…' : ''}`;
}

export const currencySymbols: Readonly<Record<Currency, string>> = { USD: '$', TRY: '₺', EUR: '€' };

// Dictionary keys: callers pass them through translate.
export const ownerLabels: Readonly<Record<Owner, string>> = {
  bizde: 'Bizde',
  müşteride: 'Müşteride',
  yok: 'Yok',
};

export type CurrencyTotals = Map<string, number>;

// A price that is missing from a restored record counts as nothing rather than turning the sum into NaN.
function price(value: unknown): number {
  return typeof value === 'number' && Number.isFinite(value) ? value : 0;
}

export function renewalTotal(domain: Domain): number {
  return price(domain.domainPrice) + price(domain.hostingPrice) + price(domain.mailPrice);
}

export function renewalTotalsByCurrency(domain: Domain): CurrencyTotals {
  const totals: CurrencyTotals = new Map();
  const parts: [unknown, string | null | undefined][] = [
    [domain.domainPrice, domain.domainCurrency],
    [domain.hostingPrice, domain.hostingCurrency],
    [domain.mailPrice, domain.mailCurrency],
  ];
  for (const [value, currency] of parts) {
    const amount = price(value);
    if (amount <= 0) continue;
    const code = currency ?? 'USD';
    totals.set(code, (totals.get(code) ?? 0) + amount);
  }
  return totals;
}

// Each sum is rounded to cents first, so float noise (10.1 + 20.2) never shows as 30.299999999999997.
export function formatTotals(totals: CurrencyTotals): string {
  if (totals.size === 0) return '—';
  const parts: string[] = [];
  for (const [code, amount] of totals) {
    const symbol = (currencySymbols as Record<string, string>)[code] ?? '$';
    parts.push(`${symbol}${String(Number(amount.toFixed(2)))}`);
  }
  return parts.join(' + ');
}
