import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeHttp, removeFakeHttp } from '../desktop/fakeHttp';
import { showTotal } from './money';
import {
  getRates,
  readBaseCurrency,
  readCachedRates,
  ratesKey,
  saveBaseCurrency,
} from './rates';

const now = Date.UTC(2026, 2, 5, 12, 0);
const hour = 60 * 60 * 1000;
const served = { result: 'success', base_code: 'USD', rates: { USD: 1, TRY: 41.5, EUR: 0.92 } };
const cache = (ts: number, rates: unknown = { USD: 1, TRY: 40 }) =>
  localStorage.setItem(ratesKey, JSON.stringify({ rates, ts }));
const stored = () => JSON.parse(localStorage.getItem(ratesKey) ?? 'null');

afterEach(() => {
  removeFakeHttp();
  vi.useRealTimers();
});

describe('readCachedRates', () => {
  it.each([
    ['a valid value', JSON.stringify({ rates: { TRY: 40 }, ts: 5 }), { rates: { TRY: 40 }, ts: 5 }],
    ['no value', null, null],
    ['text that is not JSON', '{rates:', null],
    ['rates of null', JSON.stringify({ rates: null, ts: 5 }), null],
    ['a time stamp as text', JSON.stringify({ rates: { TRY: 40 }, ts: '5' }), null],
    ['a JSON number', '42', null],
    ['a rate as text', JSON.stringify({ rates: { USD: 1, TRY: '40' }, ts: 5 }), null],
    ['rates as an array', JSON.stringify({ rates: [1, 40], ts: 5 }), null],
    ['a zero lira rate', JSON.stringify({ rates: { TRY: 0, EUR: 0.9 }, ts: 5 }), null],
    ['a zero euro rate', JSON.stringify({ rates: { TRY: 40, EUR: 0 }, ts: 5 }), { rates: { TRY: 40, EUR: 0 }, ts: 5 }],
    ['no lira rate', JSON.stringify({ rates: { USD: 1, EUR: 0.9 }, ts: 5 }), null],
    ['a time far in the future', JSON.stringify({ rates: { TRY: 40 }, ts: 1e20 }), null],
    ['a time two minutes ahead', JSON.stringify({ rates: { TRY: 40 }, ts: now + 120_000 }), null],
    ['a time half a minute ahead', JSON.stringify({ rates: { TRY: 40 }, ts: now + 30_000 }), { rates: { TRY: 40 }, ts: now + 30_000 }],
  ])('%s', (_case, text, expected) => {
    if (text !== null) localStorage.setItem(ratesKey, text);
    expect(readCachedRates(now)).toEqual(expected);
  });
});

describe('getRates', () => {
  it.each<[string, number, boolean, number, unknown?]>([
    ['11 hours old', now - 11 * hour, false, 0],
    ['a millisecond short of 12 hours old', now - 43_199_999, false, 0],
    ['exactly 12 hours old', now - 43_200_000, false, 1],
    ['stamped an hour in the future (a clock set back)', now + hour, false, 1],
    // Within the minute a corrected clock may lie ahead the cache is read back, but it is not fresh.
    ['stamped 1 s in the future', now + 1000, false, 1],
    ['stamped 60 s in the future', now + 60_000, false, 1],
    ['fresh, but forced', now - hour, true, 1],
    ['fresh, but with a rate as text', now - hour, false, 1, { USD: 1, TRY: '40' }],
    ['fresh, but with its rates as an array', now - hour, false, 1, [1, 40]],
  ])('with a cache %s asks the service only when it is not fresh', async (_case, ts, force, requests, storedRates) => {
    cache(ts, storedRates);
    const fake = installFakeHttp(() => served);
    const rates = await getRates(force, () => now);
    expect(fake).toHaveBeenCalledTimes(requests);
    expect(rates?.ts).toBe(requests ? now : ts);
  });

  it('fetches past an unreadable cache, without the HTTP cache, and stores the answer with the time', async () => {
    localStorage.setItem(ratesKey, 'not json');
    const fake = installFakeHttp(() => served);
    await expect(getRates(false, () => now)).resolves.toEqual({ rates: served.rates, ts: now });
    expect(fake).toHaveBeenCalledWith(expect.stringMatching(/\/v6\/latest\/USD$/), expect.objectContaining({ cache: 'no-store' }));
    expect(stored()).toEqual({ rates: served.rates, ts: now });
  });

  it.each([
    ['an error result', () => ({ result: 'error', 'error-type': 'unknown-code' })],
    ['a zero lira rate', () => ({ result: 'success', rates: { USD: 1, TRY: 0 } })],
    ['no lira rate', () => ({ result: 'success', rates: { USD: 1, EUR: 0.9 } })],
    ['a lira rate that is no number', () => ({ result: 'success', rates: { USD: 1, TRY: 'n/a', EUR: 0.9 } })],
    ['a negative lira rate', () => ({ result: 'success', rates: { USD: 1, TRY: -40, EUR: 0.9 } })],
    ['a body that is not JSON', () => new Response('<html>busy</html>', { status: 200 })],
    ['an HTTP error page', () => new Response(JSON.stringify(served), { status: 503 })],
    [
      'a network failure',
      () => {
        throw new TypeError('Failed to fetch');
      },
    ],
  ])('on %s gives the stale cache unchanged, or null without one', async (_case, answer) => {
    installFakeHttp(answer);
    await expect(getRates(true, () => now)).resolves.toBeNull();
    cache(now - 13 * hour);
    await expect(getRates(false, () => now)).resolves.toEqual({ rates: { USD: 1, TRY: 40 }, ts: now - 13 * hour });
    expect(stored().ts).toBe(now - 13 * hour);
  });

  it('gives up on a service that does not answer', async () => {
    vi.useFakeTimers();
    cache(now - 13 * hour);
    installFakeHttp(
      (_url, init) =>
        new Promise((_resolve, reject) => init?.signal?.addEventListener('abort', () => reject(new DOMException('', 'AbortError')))),
    );
    let settled = false;
    const pending = getRates(true, () => now).finally(() => (settled = true));
    // It waits 15 s for the answer.
    await vi.advanceTimersByTimeAsync(14_999);
    expect(settled).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    await expect(pending).resolves.toEqual({ rates: { USD: 1, TRY: 40 }, ts: now - 13 * hour });
  });

  it('hands out fetched rates even when local storage refuses them', async () => {
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    installFakeHttp(() => served);
    await expect(getRates(false, () => now)).resolves.toEqual({ rates: served.rates, ts: now });
  });
});

describe('an answer with odd rates beside a good lira rate', () => {
  // Income of ₺1.000, $100 and €50 in a lira base: what converts is summed, the rest stands beside the sum.
  const income = new Map([
    ['TRY', 1000],
    ['USD', 100],
    ['EUR', 50],
  ]);

  it.each([
    ['a zero euro rate', { USD: 1, TRY: 40, EUR: 0 }, '₺5.000 · €50'],
    ['a negative euro rate', { USD: 1, TRY: 40, EUR: -0.9 }, '₺5.000 · €50'],
    ['no euro rate', { USD: 1, TRY: 40 }, '₺5.000 · €50'],
    ['a euro rate as text', { USD: 1, TRY: 40, EUR: '0.9' }, '₺5.000 · €50'],
    ['no dollar rate', { TRY: 40, EUR: 0.8 }, '₺3.500 · $100'],
    ['a dollar rate of null', { USD: null, TRY: 40, EUR: 0.8 }, '₺3.500 · $100'],
    ['odd codes the app never converts', { USD: 1, TRY: 40, EUR: 0.8, VES: 0, XDR: null, XAU: 'n/a' }, '₺7.500'],
  ])('%s is taken, stored as served and converts the rest', async (_case, served, total) => {
    installFakeHttp(() => ({ result: 'success', base_code: 'USD', rates: served }));
    const rates = await getRates(true, () => now);
    expect(rates).toEqual({ rates: served, ts: now });
    expect(stored()).toEqual({ rates: served, ts: now });
    expect(readCachedRates(now)).toEqual({ rates: served, ts: now });
    expect(showTotal(income, 'TRY', rates).value).toBe(total);
  });
});

describe('base currency', () => {
  it.each([
    [null, 'TRY'],
    ['', 'TRY'],
    ['EUR', 'EUR'],
    ['GBP', 'TRY'],
  ])('stored %j reads as %s', (value, expected) => {
    if (value !== null) localStorage.setItem('velora:fxbase', value);
    expect(readBaseCurrency()).toBe(expected);
  });

  it('survives as plain text', () => {
    saveBaseCurrency('USD');
    expect(localStorage.getItem('velora:fxbase')).toBe('USD');
  });
});
