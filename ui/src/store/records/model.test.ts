import { afterEach, describe, expect, it, vi } from 'vitest';
import {
  daysUntil,
  extractLinks,
  formatDate,
  formatTotals,
  htmlToText,
  makeId,
  renewalTotal,
  renewalTotalsByCurrency,
  snippetAround,
} from './model';
import { toDayKey } from '../../base/dayText';
import { domain } from './testFixtures';

describe('ids and days', () => {
  afterEach(() => vi.useRealTimers());

  it('makes prefixed ids of up to seven base-36 digits', () => {
    vi.spyOn(Math, 'random').mockReturnValueOnce(0.5).mockReturnValueOnce(0.123456789);
    expect(makeId('n')).toBe('n-i');
    expect(makeId()).toMatch(/^id-[0-9a-z]{7}$/);
  });

  it('writes local days and formats them', () => {
    expect(toDayKey(new Date(2026, 2, 5, 23, 59))).toBe('2026-03-05');
    expect(formatDate('2026-03-05')).toBe('05.03.2026');
    expect(formatDate('')).toBe('');
  });

  it('counts whole days from today at any time of the day, across daylight-saving changes', () => {
    vi.stubEnv('TZ', 'Europe/Berlin');
    vi.useFakeTimers();
    vi.setSystemTime(new Date(2026, 2, 28, 23, 30)); // the night before the clocks go forward
    expect(new Date(2026, 2, 30).getTime() - new Date(2026, 2, 29).getTime()).toBe(23 * 3600 * 1000);
    expect([daysUntil('2026-03-28'), daysUntil('2026-03-30'), daysUntil('2026-03-27')]).toEqual([0, 2, -1]);
    vi.setSystemTime(new Date(2026, 9, 24, 0, 5));
    expect(daysUntil('2026-10-26')).toBe(2);
    vi.unstubAllEnvs();
  });
});

describe('note text', () => {
  it.each([
    ['see [[ Alpha ]] and [[Beta]] and [[Alpha]]', ['Alpha', 'Beta', 'Alpha']],
    ['[[]] and [[   ]]', ['']],
    ['[[a[b]] [[x]y]]', ['a[b']],
  ])('extractLinks(%j)', (text, titles) => {
    expect(extractLinks(text)).toEqual(titles);
  });

  it.each([
    ['', ''],
    ['<p></p><br>', ''],
    ['<p>a</p><p>b &amp; &lt;c&gt;</p>', 'ab & <c>'],
    ['<img src="x" onerror="globalThis.__hit = 1">t', 't'],
  ])('htmlToText(%j)', (html, text) => {
    expect(htmlToText(html)).toBe(text);
    expect((globalThis as { __hit?: number }).__hit).toBeUndefined();
  });

  const long = 'x'.repeat(10) + 'Hedef' + 'y'.repeat(185);

  it.each([
    ['a hit near the start has no leading mark', long, 'hedef', 'x'.repeat(10) + 'Hedef' + 'y'.repeat(46) + '…'],
    ['no hit gives the first 70 characters, trimmed', '  ' + 'z'.repeat(100), 'q', 'z'.repeat(68)],
    ['a hit far in has both marks', 'a'.repeat(50) + 'ÇAY' + 'b'.repeat(50), 'çay', '…' + 'a'.repeat(24) + 'ÇAY' + 'b'.repeat(46) + '…'],
    ['lower-casing that grows the text cuts the original around the hit', 'İİİİ' + 'k'.repeat(30) + 'Son', 'son', '…' + 'k'.repeat(24) + 'Son'],
  ])('snippetAround: %s', (_name, text, query, snippet) => {
    expect(snippetAround(text, query)).toBe(snippet);
  });

  it('snippetAround finds a query that itself contains İ', () => {
    expect(snippetAround('Bir İstanbul günü', 'i̇stanbul', 2, 2)).toBe('…r İstanbul g…');
  });
});

describe('renewal totals', () => {
  it('sums positive prices by currency, a missing currency counting as USD', () => {
    const d = domain(1, { domainPrice: 10, hostingPrice: 0, mailPrice: 20, mailCurrency: undefined as never });
    expect([...renewalTotalsByCurrency(d)]).toEqual([['USD', 30]]);
    expect(renewalTotal(domain(2, { domainPrice: 1, hostingPrice: 2, hostingCurrency: 'TRY', mailPrice: -1 }))).toBe(2);
    expect(renewalTotalsByCurrency(domain(3)).size).toBe(0);
  });

  it.each([
    [[['TRY', 300], ['USD', 12.5]], '₺300 + $12.5'],
    [[['GBP', 5]], '$5'],
    [[], '—'],
    [[['EUR', 10.1 + 20.2]], '€30.3'],
    [[['TRY', 0.1 + 0.2]], '₺0.3'],
  ])('formatTotals(%j) gives %s', (entries, text) => {
    expect(formatTotals(new Map(entries as [string, number][]))).toBe(text);
  });
});
