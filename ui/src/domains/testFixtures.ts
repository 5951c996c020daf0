// Small records and clocks for the domain tests.
import type { Domain } from '../store/types';
import { emptyDomain } from './domainRecord';

export function domain(id: number, members: Partial<Domain> = {}): Domain {
  return { ...emptyDomain, name: `site${id}.com`, ...members, id } as Domain;
}

// Runs `body` with the process in another time zone (Node re-reads TZ when it is assigned).
export function withTimeZone<T>(zone: string, body: () => T): T {
  const before = process.env.TZ;
  process.env.TZ = zone;
  try {
    return body();
  } finally {
    if (before === undefined) delete process.env.TZ;
    else process.env.TZ = before;
  }
}
