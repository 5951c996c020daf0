import { commandsOf, installFakeShell, removeFakeShell } from '../desktop/fakeShell';
import { applyLang } from '../frame/i18n/translate';
import { settingsKey } from '../store/records/settings';
import { soonestRenewalDays } from './renewal';
import { noticeBand } from './renewalNotices';
import { firedKey, renewalCheck, RenewalNotifier } from './RenewalNotifier';
import { domain, renderWithStore, withTimeZone } from './testFixtures';

const day = 86_400_000;
// 10:00 UTC on 1 March 2026.
const t0 = Date.parse('2026-03-01T10:00:00Z');
const shown: { title: string; body?: string }[] = [];

class FakeNotification extends EventTarget {
  static permission: NotificationPermission = 'granted';
  constructor(title: string, options?: NotificationOptions) {
    super();
    shown.push({ title, body: options?.body });
  }
}

beforeEach(() => {
  applyLang('tr');
  shown.length = 0;
  FakeNotification.permission = 'granted';
  vi.stubGlobal('Notification', FakeNotification);
});
afterEach(() => {
  vi.unstubAllGlobals();
  removeFakeShell();
  vi.useRealTimers();
});

const fired = () => JSON.parse(localStorage.getItem(firedKey) ?? 'null');

describe('notice bands', () => {
  test.each([
    [[30, 7, 1], 31, null],
    [[30, 7, 1], 30, '30'],
    [[30, 7, 1], 8, '30'],
    [[30, 7, 1], 7, '7'],
    [[30, 7, 1], 2, '7'],
    [[30, 7, 1], 1, '1'],
    [[30, 7, 1], 0, '1'],
    [[30, 7, 1], -400, 'overdue'],
    [[], 30, '30'],
    [[], 31, null],
    [[10], 10, '10'],
    [[10], 0, '10'],
    [[10], 11, null],
  ])('notice days %j, %i days: %s', (days, d, band) => {
    expect(noticeBand(d, days)).toBe(band);
  });
});

describe('renewal check', () => {
  test('a hosting date 20 days ahead: one notice per band, in time, and none again', () => {
    const records = [domain(12, { name: 'ornek.com', hostingDate: '2026-03-21' })];
    const at = (daysLater: number) => renewalCheck(records, t0 + daysLater * day);
    at(0);
    expect(shown).toEqual([{ title: 'Hosting yenilemesi — ornek.com', body: '20 gün kaldı (2026-03-21)' }]);
    expect(fired()).toEqual(['12:Hosting:2026-03-21:30']);
    at(1);
    at(12);
    expect(shown).toHaveLength(1);
    at(13);
    at(19);
    at(20);
    at(21);
    at(30);
    expect(shown.map((n) => n.body)).toEqual([
      '20 gün kaldı (2026-03-21)',
      '7 gün kaldı (2026-03-21)',
      '1 gün kaldı (2026-03-21)',
      '1 gün geçti (2026-03-21)',
    ]);
    expect(fired()).toEqual([
      '12:Hosting:2026-03-21:30',
      '12:Hosting:2026-03-21:7',
      '12:Hosting:2026-03-21:1',
      '12:Hosting:2026-03-21:overdue',
    ]);
  });

  test('three dates in one band come in the order domain, hosting, mail; texts in the language of the moment', () => {
    localStorage.setItem(firedKey, JSON.stringify(['old:key']));
    applyLang('en');
    renewalCheck([domain(3, { name: 'a.com', domainDate: '2026-03-01', hostingDate: '2026-03-01', mailDate: '2025-02-20' })], t0);
    expect(shown).toEqual([
      { title: 'Domain renewal — a.com', body: 'Today is the last day! (2026-03-01)' },
      { title: 'Hosting renewal — a.com', body: 'Today is the last day! (2026-03-01)' },
      { title: 'Mail renewal — a.com', body: '374 days overdue (2025-02-20)' },
    ]);
    expect(fired()).toEqual(['old:key', '3:Domain:2026-03-01:1', '3:Hosting:2026-03-01:1', '3:Mail:2025-02-20:overdue']);
  });

  test('notice days from the settings, an unreadable memory counted as empty', () => {
    localStorage.setItem(settingsKey, JSON.stringify({ notifyDays: [10] }));
    localStorage.setItem(firedKey, '{not json');
    renewalCheck([domain(1, { domainDate: '2026-03-12' }), domain(2, { domainDate: '2026-03-11' })], t0);
    expect(fired()).toEqual(['2:Domain:2026-03-11:10']);
  });

  test('without permission: no notice, nothing stored, the tooltip still set', () => {
    const invoke = installFakeShell({ set_tray_tooltip: null });
    FakeNotification.permission = 'default';
    renewalCheck([domain(1, { name: 'a.com', domainDate: '2026-03-05' })], t0);
    expect(shown).toEqual([]);
    expect(localStorage.getItem(firedKey)).toBeNull();
    expect(invoke).toHaveBeenCalledWith('set_tray_tooltip', { text: 'En yakın: a.com — 4 gün' });
  });

  test.each([
    ['no date anywhere', [domain(1)], 'Velora CRM'],
    ['the most overdue wins, far dates count too', [domain(1, { name: 'a.com', domainDate: '2026-03-02' }), domain(2, { name: 'b.com', mailDate: '2026-02-26' })], 'En yakın: b.com — 3 gün geçti'],
    ['a tie names the first met', [domain(1, { name: 'a.com', mailDate: '2027-03-01' }), domain(2, { name: 'b.com', domainDate: '2027-03-01' })], 'En yakın: a.com — 365 gün'],
    ['today', [domain(1, { name: 'a.com', hostingDate: '2026-03-01' })], 'En yakın: a.com — bugün'],
  ])('tooltip: %s', (_, records, text) => {
    const invoke = installFakeShell({ set_tray_tooltip: null });
    FakeNotification.permission = 'denied';
    renewalCheck(records, t0);
    expect(invoke).toHaveBeenCalledWith('set_tray_tooltip', { text });
  });

  test('outside the shell no tooltip call; a failed call is ignored', () => {
    expect(() => renewalCheck([domain(1, { domainDate: '2026-03-02' })], t0)).not.toThrow();
    installFakeShell({});
    expect(() => renewalCheck([domain(1, { domainDate: '2026-03-02' })], t0)).not.toThrow();
  });

  test('the tooltip counts UTC days while the list counts local ones, on the same date and clock', () => {
    withTimeZone('Europe/Istanbul', () => {
      const invoke = installFakeShell({ set_tray_tooltip: null });
      // 01:00 in UTC+3 on 10 June is still 9 June in UTC.
      const clock = new Date(2026, 5, 10, 1, 0);
      const record = domain(1, { name: 'a.com', domainDate: '2026-06-11' });
      renewalCheck([record], clock.getTime());
      expect(invoke).toHaveBeenCalledWith('set_tray_tooltip', { text: 'En yakın: a.com — 2 gün' });
      expect(soonestRenewalDays(record, clock)).toBe(1);
    });
  });
});

describe('RenewalNotifier', () => {
  test('checks when mounted and then every hour with the records of that moment', async () => {
    vi.useFakeTimers({ toFake: ['setInterval', 'clearInterval', 'Date'] });
    vi.setSystemTime(t0);
    const invoke = installFakeShell({ set_tray_tooltip: null, set_shell_language: null });
    const tooltips = () => commandsOf(invoke).filter((cmd) => cmd === 'set_tray_tooltip').length;
    const view = renderWithStore(<RenewalNotifier />, [domain(1, { name: 'a.com', domainDate: '2026-03-20' })]);
    expect(tooltips()).toBe(1);
    expect(shown).toHaveLength(1);
    vi.advanceTimersByTime(3_599_999);
    expect(tooltips()).toBe(1);
    vi.advanceTimersByTime(1);
    expect(tooltips()).toBe(2);
    view.unmount();
    vi.advanceTimersByTime(3_600_000);
    expect(tooltips()).toBe(2);
  });
});
