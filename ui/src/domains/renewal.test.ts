import { formatTotals } from '../store/records/model';
import {
  dueSoonCount,
  renewalBadgeCount,
  renewalDays,
  renewalStatus,
  soonestRenewalDays,
  upcomingRenewals,
  yearlyTotals,
} from './renewal';
import { domain, withTimeZone } from './testFixtures';

// Local noon, far from both midnights.
const now = new Date(2025, 5, 10, 12, 0);

function localDay(offset: number): string {
  const d = new Date(now.getFullYear(), now.getMonth(), now.getDate() + offset);
  return `${d.getFullYear()}-${String(d.getMonth() + 1).padStart(2, '0')}-${String(d.getDate()).padStart(2, '0')}`;
}

describe('day counts and statuses', () => {
  test.each([
    ['today', 0, 'crit'],
    ['a week ahead', 7, 'crit'],
    ['eight days ahead', 8, 'warn'],
    ['thirty days ahead', 30, 'warn'],
    ['thirty-one days ahead', 31, 'ok'],
    ['overdue', -12, 'crit'],
  ] as const)('%s', (_, offset, status) => {
    const d = domain(1, { hostingDate: localDay(offset) });
    expect(soonestRenewalDays(d, now)).toBe(offset);
    expect(renewalStatus(offset)).toBe(status);
  });

  test('the soonest of the set dates counts; no date gives null', () => {
    expect(soonestRenewalDays(domain(1, { domainDate: localDay(40), mailDate: localDay(3) }), now)).toBe(3);
    expect(soonestRenewalDays(domain(1), now)).toBeNull();
  });

  test.each([
    // Spring forward (30 March): the span from local midnight is 47 hours and still two days.
    ['Europe/Berlin', [2025, 2, 29, 23, 30], '2025-03-31', 2, 2],
    // Fall back (26 October): 49 hours, two days.
    ['Europe/Berlin', [2025, 9, 25, 10, 0], '2025-10-27', 2, 2],
    // Just after local midnight on the first summer day: the UTC day is still the one before.
    ['Europe/Berlin', [2025, 2, 31, 0, 30], '2025-03-31', 0, 1],
    // 01:00 in UTC+3 on the day before: the list says one day, the UTC count two.
    ['Europe/Istanbul', [2025, 5, 10, 1, 0], '2025-06-11', 1, 2],
  ] as const)('in %s the list and the UTC count each keep their own rule', (zone, at, date, local, utc) => {
    withTimeZone(zone, () => {
      const clock = new Date(at[0], at[1], at[2], at[3], at[4]);
      expect(soonestRenewalDays(domain(1, { domainDate: date }), clock)).toBe(local);
      expect(renewalDays(date, clock.getTime())).toBe(utc);
    });
  });

  test('the UTC count rounds up and changes at midnight UTC', () => {
    const at = (iso: string) => Date.parse(iso);
    expect(renewalDays('2025-06-11', at('2025-06-10T00:00:00Z'))).toBe(1);
    expect(renewalDays('2025-06-11', at('2025-06-10T23:59:59Z'))).toBe(1);
    expect(renewalDays('2025-06-11', at('2025-06-11T00:00:00Z'))).toBe(0);
    expect(renewalDays('2025-06-11', at('2025-06-11T23:00:00Z'))).toBe(0);
    expect(renewalDays('2025-06-11', at('2025-06-12T00:00:01Z'))).toBe(-1);
    expect(renewalDays('11.06.2025', at('2025-06-10T00:00:00Z'))).toBeNaN();
  });
});

describe('due soon and the rail badge', () => {
  const domains = [
    domain(1, { domainDate: localDay(40), hostingDate: localDay(30) }),
    domain(2, { mailDate: localDay(-400) }),
    domain(3, { domainDate: localDay(31) }),
    domain(4),
  ];

  test('counts domains whose soonest date is 30 days or less away, overdue included', () => {
    expect(dueSoonCount(domains, now)).toBe(2);
    expect(renewalBadgeCount(domains, now.getTime())).toBe(2);
    expect(dueSoonCount([], now)).toBe(0);
  });
});

describe('yearly totals', () => {
  test('per currency in order of appearance and per owner, prices of 0 or less left out', () => {
    const domains = [
      domain(1, { domainPrice: 10.1, domainOwner: 'bizde', hostingOwner: 'müşteride', hostingPrice: 500, hostingCurrency: 'TRY' }),
      domain(2, { domainPrice: 20.2, domainOwner: 'müşteride', mailOwner: 'yok', mailPrice: 7, mailCurrency: 'EUR' }),
      domain(3, { domainPrice: -5, hostingOwner: 'bizde', hostingPrice: 0 }),
      // Restored from an old backup: no currency members, an owner from foreign data.
      { ...domain(4, { domainPrice: 3, hostingPrice: 4, hostingOwner: 'başkası' as never }), domainCurrency: undefined, hostingCurrency: undefined } as never,
    ];
    const totals = yearlyTotals(domains);
    expect(formatTotals(totals.total)).toBe('$37.3 + ₺500 + €7');
    expect(formatTotals(totals.bizde)).toBe('$13.1');
    expect(formatTotals(totals.musteride)).toBe('₺500 + $20.2');
  });

  test('nothing priced reads "—" everywhere', () => {
    const totals = yearlyTotals([domain(1)]);
    expect([totals.total, totals.bizde, totals.musteride].map(formatTotals)).toEqual(['—', '—', '—']);
  });
});

describe('upcoming renewals', () => {
  test('dates up to 90 days ahead and every overdue one, nearest first, ties in store order', () => {
    const domains = [
      domain(1, { name: 'a.com', domainDate: localDay(90), hostingOwner: 'bizde', hostingDate: localDay(5) }),
      domain(2, { name: 'b.com', domainDate: localDay(91), mailOwner: 'müşteride', mailDate: localDay(5) }),
      domain(3, { name: 'c.com', domainDate: localDay(-800) }),
    ];
    const rows = upcomingRenewals(domains, now);
    expect(rows.map((r) => [r.name, r.kind, r.days, r.owner])).toEqual([
      ['c.com', 'Domain', -800, 'bizde'],
      ['a.com', 'Hosting', 5, 'bizde'],
      ['b.com', 'Mail', 5, 'müşteride'],
      ['a.com', 'Domain', 90, 'bizde'],
    ]);
  });
});

describe('renewal badge day rule', () => {
  // 10:00 UTC: a date 30 days ahead is 29.58 days away and rounds up to 30.
  const now = Date.parse('2026-03-01T10:00:00Z');
  const dated = (domainDate: string | null, hostingDate: string | null = null, mailDate: string | null = null) => ({
    domainDate,
    hostingDate,
    mailDate,
  });

  it.each([
    ['no dates at all', [dated(null), dated('', '', '')], 0],
    ['a date 30 days ahead', [dated('2026-03-31')], 1],
    ['a date 31 days ahead', [dated('2026-04-01')], 0],
    ['an overdue date', [dated('2025-12-01')], 1],
    ['today', [dated('2026-03-01')], 1],
    ['the soonest of three dates decides', [dated('2026-09-01', '2026-03-20', '2027-01-01')], 1],
    ['one count per domain', [dated('2026-03-02', '2026-03-03', '2026-03-04'), dated('2026-03-05')], 2],
    ['an unreadable date is ignored', [dated('not a date', '2026-06-01')], 0],
  ])('%s', (_name, domains, count) => {
    expect(renewalBadgeCount(domains, now)).toBe(count);
  });

  it('reads dates as midnight UTC, not local midnight', () => {
    // 23:30 UTC on 1 March: 2 March 00:00 UTC is half an hour away, which rounds up to one day.
    const late = Date.parse('2026-03-01T23:30:00Z');
    expect(renewalBadgeCount([dated('2026-03-31')], late)).toBe(1);
    expect(renewalBadgeCount([dated('2026-04-01')], late)).toBe(0);
  });
});
