// Exchange rates: units of each currency per US dollar, fetched from a keyless public service and kept in local
// storage for twelve hours.
import { isRecord } from '../base/looseRecord';
import { httpFetch } from '../desktop/http';
import { readLocal, readLocalJson, writeLocal } from '../desktop/localStore';
import type { Currency } from '../store/types';

export interface ExchangeRates {
  rates: Record<string, unknown>;
  ts: number;
}

export const ratesKey = 'velora:fx';
export const baseCurrencyKey = 'velora:fxbase';
const freshForMs = 12 * 60 * 60 * 1000;
// A service that never answers must not keep the refresh button disabled for ever.
const requestTimeoutMs = 15000;

// The service's host is fixed at build time (VELORA_FX_HOST in vite.config.ts).
export const ratesUrl = __VELORA_RATES_URL__;

export const currencies: readonly Currency[] = ['TRY', 'USD', 'EUR'];

// How far ahead of the clock a cached fetch time may lie: a clock corrected by the time server moves a little.
export const cacheAheadLimitMs = 60 * 1000;

const isPositive = (value: unknown) => typeof value === 'number' && Number.isFinite(value) && value > 0;

// Rates in the shape a successful fetch gives: an object with a positive lira rate. Only the lira decides; the
// service lists some 160 codes, and an odd value among those the app never converts must not cost the rest. A
// dollar or euro rate that is missing or no positive number leaves that currency unconverted (`usableRate`).
function isRateTable(value: unknown): value is Record<string, unknown> {
  return isRecord(value) && isPositive(value.TRY);
}

// The cache only in the shape a fetch writes; a damaged one (a rate as text, a time far ahead) is no cache, so it
// neither blocks a fetch nor shows a time that is no date.
export function readCachedRates(now: number = Date.now()): ExchangeRates | null {
  const value = readLocalJson(ratesKey) as Partial<ExchangeRates> | null;
  if (!isRecord(value) || !isRateTable(value.rates)) return null;
  if (typeof value.ts !== 'number' || !Number.isFinite(value.ts) || value.ts > now + cacheAheadLimitMs) return null;
  return { rates: value.rates, ts: value.ts };
}

// A time stamp in the future counts as stale: a clock set back must not keep old rates for ever.
export function isFresh(rates: ExchangeRates, now: number): boolean {
  const age = now - rates.ts;
  return age >= 0 && age < freshForMs;
}

// The service's answer, or null for anything that is not a success with a usable lira rate.
async function fetchRates(now: () => number): Promise<ExchangeRates | null> {
  const abort = new AbortController();
  const timer = setTimeout(() => abort.abort(), requestTimeoutMs);
  try {
    const response = await httpFetch(ratesUrl, { cache: 'no-store', signal: abort.signal });
    if (!response.ok) return null;
    const body = (await response.json()) as { result?: unknown; rates?: unknown } | null;
    // Only an answer the cache can be read back from counts: a success with a positive lira rate.
    if (body?.result !== 'success' || !isRateTable(body.rates)) return null;
    return { rates: body.rates, ts: now() };
  } catch {
    return null;
  } finally {
    clearTimeout(timer);
  }
}

export interface RatesOutcome {
  rates: ExchangeRates | null;
  // True when the rates were fetched just now; false when they came from the cache (fresh, or kept after a failure).
  fetched: boolean;
}

// The cache while fresh (unless forced), else new rates, else whatever the cache holds, stale or null.
export async function loadRates(force = false, now: () => number = Date.now): Promise<RatesOutcome> {
  const cached = readCachedRates(now());
  if (!force && cached && isFresh(cached, now())) return { rates: cached, fetched: false };
  const fetched = await fetchRates(now);
  if (!fetched) return { rates: cached, fetched: false };
  writeLocal(ratesKey, JSON.stringify(fetched));
  return { rates: fetched, fetched: true };
}

export async function getRates(force = false, now: () => number = Date.now): Promise<ExchangeRates | null> {
  return (await loadRates(force, now)).rates;
}

export function readBaseCurrency(): Currency {
  const stored = readLocal(baseCurrencyKey);
  return currencies.find((code) => code === stored) ?? 'TRY';
}

export function saveBaseCurrency(code: Currency): void {
  writeLocal(baseCurrencyKey, code);
}
