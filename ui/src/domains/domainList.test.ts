import {
  addYears,
  effectiveRegistrar,
  filterDomains,
  nextSort,
  registrarOptions,
  sortDomains,
  type Filters,
  type Sort,
} from './domainList';
import { domain, withTimeZone } from './testFixtures';

const now = new Date(2025, 5, 10, 12, 0);
const all: Filters = { search: '', registrar: 'all', status: 'all' };

describe('filters', () => {
  const domains = [
    domain(1, { name: 'Örnek.com', registrar: 'Namecheap', domainDate: '2025-06-12' }),
    domain(2, { name: 'kirmizi.net', registrar: 'namecheap', hostingOwner: 'bizde', hostingDate: '2025-06-30' }),
    domain(3, { name: 'mavi.org', registrar: null, domainDate: '2026-01-01' }),
    domain(4, { name: 'bos.com.tr', registrar: 'Spaceship' }),
  ];
  const ids = (filters: Partial<Filters>) => filterDomains(domains, { ...all, ...filters }, now).map((d) => d.id);

  test.each([
    [{}, [1, 2, 3, 4]],
    [{ search: 'örnek' }, [1]],
    [{ search: 'COM' }, [1, 4]],
    // The text is not trimmed.
    [{ search: ' mavi' }, []],
    [{ registrar: 'Namecheap' }, [1]],
    [{ status: 'crit' }, [1]],
    [{ status: 'warn' }, [2]],
    // No date at all passes only "all" and "ok".
    [{ status: 'ok' }, [3, 4]],
    [{ search: 'a', status: 'ok' }, [3]],
  ] as [Partial<Filters>, number[]][])('%o shows %o', (filters, expected) => {
    expect(ids(filters)).toEqual(expected);
  });

  test('registrar choices are the distinct set values in code-unit order', () => {
    expect(registrarOptions(domains)).toEqual(['Namecheap', 'Spaceship', 'namecheap']);
  });

  test('a registrar no domain carries any more counts as all', () => {
    const options = registrarOptions(domains);
    expect(effectiveRegistrar('Spaceship', options)).toBe('Spaceship');
    expect(effectiveRegistrar('GoDaddy', options)).toBe('all');
    expect(effectiveRegistrar('all', options)).toBe('all');
  });
});

describe('sorting', () => {
  const domains = [
    domain(1, { name: 'beta.com', domainDate: '2025-09-01', domainPrice: 10 }),
    domain(2, { name: 'Zeta.com', domainDate: null, domainPrice: 5, hostingPrice: -2 }),
    domain(3, { name: 'alpha.com', domainDate: '2025-07-01', domainPrice: 10, hostingCurrency: 'TRY' }),
    domain(4, { name: 'Alpha.com', domainDate: null }),
    domain(5, { name: 'gamma.com', domainDate: '2025-07-01' }),
  ];
  const order = (sort: Sort) => sortDomains(domains, sort).map((d) => d.id);

  test.each([
    // Capitals first (code units), not the locale's order.
    [{ key: 'name', dir: 1 }, [4, 2, 3, 1, 5]],
    [{ key: 'name', dir: -1 }, [5, 1, 3, 2, 4]],
    // Undated last ascending, first descending; equal dates keep store order both ways.
    [{ key: 'domainDate', dir: 1 }, [3, 5, 1, 2, 4]],
    [{ key: 'domainDate', dir: -1 }, [2, 4, 1, 3, 5]],
    // The plain sum of the three prices, whatever their currencies and signs.
    [{ key: 'total', dir: 1 }, [4, 5, 2, 1, 3]],
    [{ key: 'total', dir: -1 }, [1, 3, 2, 4, 5]],
    [{ key: 'mailDate', dir: -1 }, [1, 2, 3, 4, 5]],
  ] as [Sort, number[]][])('%o', (sort, expected) => {
    expect(order(sort)).toEqual(expected);
  });

  test('a header click flips its own key and starts another key ascending', () => {
    expect(nextSort({ key: 'name', dir: 1 }, 'name')).toEqual({ key: 'name', dir: -1 });
    expect(nextSort({ key: 'name', dir: -1 }, 'name')).toEqual({ key: 'name', dir: 1 });
    expect(nextSort({ key: 'name', dir: -1 }, 'total')).toEqual({ key: 'total', dir: 1 });
  });
});

describe('addYears', () => {
  test.each([
    ['2024-02-29', 1, '2025-02-28'],
    ['2024-02-29', 4, '2028-02-29'],
    ['2025-02-28', 3, '2028-02-28'],
    ['2023-02-28', 5, '2028-02-28'],
    ['2096-02-29', 4, '2100-02-28'],
    ['1996-02-29', 4, '2000-02-29'],
    ['2025-12-31', 2, '2027-12-31'],
    ['2025-03-05T10:00:00Z', 1, '2026-03-05'],
  ])('%s + %i years = %s', (date, years, expected) => {
    expect(addYears(date, years)).toBe(expected);
  });

  test('without a date it counts from today, local time', () => {
    expect(addYears(null, 1, new Date(2025, 0, 9, 23, 50))).toBe('2026-01-09');
    expect(addYears('', 1, new Date(2028, 1, 29, 8))).toBe('2029-02-28');
  });

  // 00:30 on 1 January in Istanbul is still 31 December in UTC: today is the local day.
  test('without a date in Europe/Istanbul at 00:30 on 1 January it gives next year’s 1 January', () => {
    const instant = Date.UTC(2025, 11, 31, 21, 30);
    vi.useFakeTimers({ toFake: ['Date'] });
    vi.setSystemTime(instant);
    try {
      withTimeZone('Europe/Istanbul', () => {
        expect(new Date(instant).getHours()).toBe(0);
        expect(addYears(null, 1, new Date(instant))).toBe('2027-01-01');
        expect(addYears(undefined, 1)).toBe('2027-01-01');
        expect(addYears('', 2)).toBe('2028-01-01');
      });
    } finally {
      vi.useRealTimers();
    }
  });
});
