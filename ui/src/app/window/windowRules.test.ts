import { renewalBadgeCount } from './renewalBadge';
import { windowShortcut } from './shortcuts';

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

describe('window shortcuts', () => {
  const press = (key: string, mods: { meta?: boolean; ctrl?: boolean } = {}) =>
    windowShortcut({ key, metaKey: mods.meta ?? false, ctrlKey: mods.ctrl ?? false });

  it.each([
    ['Escape', {}, 'exit-focus'],
    ['Escape', { ctrl: true }, 'exit-focus'],
    ['n', { meta: true }, 'new-note'],
    ['N', { meta: true }, 'new-note'],
    ['n', { ctrl: true }, 'new-note'],
    ['t', { ctrl: true }, 'toggle-timer'],
    ['K', { meta: true }, 'search'],
    ['.', { meta: true }, 'toggle-focus'],
    ['n', {}, null],
    ['x', { ctrl: true }, null],
    ['Enter', { meta: true }, null],
  ] as const)('%s with %j gives %s', (key, mods, expected) => {
    expect(press(key, mods)).toBe(expected);
  });
});
