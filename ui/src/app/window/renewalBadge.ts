// The rail's renewal badge: domains whose soonest date is at most 30 days away, overdue ones included. Dates are
// read as midnight UTC and the time from now is rounded up to whole days (not the local-midnight rule of the
// domain screen).
export interface DatedDomain {
  domainDate?: string | null;
  hostingDate?: string | null;
  mailDate?: string | null;
}

const dayMs = 86_400_000;
const badgeDays = 30;

function daysAhead(date: string, now: number): number {
  return Math.ceil((Date.parse(`${date}T00:00:00Z`) - now) / dayMs);
}

export function renewalBadgeCount(domains: readonly DatedDomain[], now: number): number {
  let count = 0;
  for (const domain of domains) {
    const days = [domain.domainDate, domain.hostingDate, domain.mailDate]
      .filter((date): date is string => Boolean(date))
      .map((date) => daysAhead(date, now))
      .filter((value) => !Number.isNaN(value));
    if (days.length > 0 && Math.min(...days) <= badgeDays) count += 1;
  }
  return count;
}
