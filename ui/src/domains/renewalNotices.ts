// What an hourly renewal check announces and what the tray tooltip says. Both count days the UTC way
// (`renewalDays`), not the local way of the screen.
import { translate } from '../frame/i18n/translate';
import type { Domain } from '../store/types';
import { datesOf, serviceWords } from './domainRecord';
import { renewalDays } from './renewal';

export interface RenewalNotice {
  key: string;
  title: string;
  body: string;
}

interface DatedRenewal {
  domain: Domain;
  kind: string;
  date: string;
  days: number;
}

// Store order, and within a record domain, hosting, mail; dates that are no day text have no count and are left out.
function datedRenewals(domains: readonly Domain[], now: number): DatedRenewal[] {
  const out: DatedRenewal[] = [];
  for (const domain of domains) {
    for (const { service, date } of datesOf(domain)) {
      const days = renewalDays(date, now);
      if (!Number.isNaN(days)) out.push({ domain, kind: serviceWords[service], date, days });
    }
  }
  return out;
}

// "overdue", or the smallest notice day at least `days` away; null beyond the horizon.
export function noticeBand(days: number, notifyDays: readonly number[]): string | null {
  const horizon = notifyDays.length > 0 ? notifyDays[0] : 30;
  if (days > horizon) return null;
  if (days < 0) return 'overdue';
  if (notifyDays.length === 0) return '30';
  let band = notifyDays[0];
  for (const n of notifyDays) if (n >= days && n < band) band = n;
  return String(band);
}

function noticeBody(days: number, date: string): string {
  if (days < 0) return translate('{n} gün geçti ({date})', { n: -days, date });
  if (days === 0) return translate('Bugün son gün! ({date})', { date });
  return translate('{n} gün kaldı ({date})', { n: days, date });
}

// The notices not yet in `fired`, in check order; their keys are what the memory gains.
export function dueNotices(
  domains: readonly Domain[],
  now: number,
  notifyDays: readonly number[],
  fired: ReadonlySet<string>,
): RenewalNotice[] {
  const notices: RenewalNotice[] = [];
  const added = new Set<string>();
  for (const { domain, kind, date, days } of datedRenewals(domains, now)) {
    const band = noticeBand(days, notifyDays);
    if (band === null) continue;
    const key = `${domain.id}:${kind}:${date}:${band}`;
    if (fired.has(key) || added.has(key)) continue;
    added.add(key);
    notices.push({
      key,
      title: translate('{kind} yenilemesi — {name}', { kind, name: domain.name }),
      body: noticeBody(days, date),
    });
  }
  return notices;
}

// The nearest date, past ones included (the most overdue wins), the first met on a tie; no horizon.
export function trayTooltip(domains: readonly Domain[], now: number): string {
  let nearest: DatedRenewal | null = null;
  for (const renewal of datedRenewals(domains, now)) {
    if (nearest === null || renewal.days < nearest.days) nearest = renewal;
  }
  if (nearest === null) return 'Velora CRM';
  const { days } = nearest;
  const rel =
    days < 0 ? translate('{n} gün geçti', { n: -days }) : days === 0 ? translate('bugün') : translate('{n} gün', { n: days });
  return translate('En yakın: {name} — {rel}', { name: nearest.domain.name, rel });
}
