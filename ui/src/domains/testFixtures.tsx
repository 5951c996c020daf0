// Small records and clocks for the domain tests.
import type { ReactNode } from 'react';
import { render } from '@testing-library/react';
import { LanguageProvider } from '../frame/i18n/LanguageProvider';
import { StoreProvider } from '../store/StoreProvider';
import { storedRecords } from '../store/records/testFixtures';
import type { Domain } from '../store/types';
import { emptyDomain } from './domainRecord';

export function domain(id: number, members: Partial<Domain> = {}): Domain {
  return { ...emptyDomain, name: `site${id}.com`, ...members, id } as Domain;
}

const env = (globalThis as unknown as { process: { env: Record<string, string | undefined> } }).process.env;

// Runs `body` with the process in another time zone (Node re-reads TZ when it is assigned).
export function withTimeZone<T>(zone: string, body: () => T): T {
  const before = env.TZ;
  env.TZ = zone;
  try {
    return body();
  } finally {
    if (before === undefined) delete env.TZ;
    else env.TZ = before;
  }
}

export function seedDomains(domains: unknown[]): void {
  const data = { notes: [], folders: [], domains, finance: [], bookmarks: [], vault: [], work: [] };
  localStorage.setItem('velora:v1', JSON.stringify(data));
}

export function storedDomains(): Domain[] {
  return storedRecords()?.domains as Domain[];
}

export function renderWithStore(ui: ReactNode, domains: unknown[] = []) {
  seedDomains(domains);
  return render(
    <LanguageProvider>
      <StoreProvider openAtOnce>{ui}</StoreProvider>
    </LanguageProvider>,
  );
}
