// The import dialog's rows and the records it adds for them.
import { newDomainMembers } from '../store/records/domainMembers';
import type { Domain } from '../store/types';
import type { LookupResult } from './rdap';

export type ImportStatus = 'zaten-var' | 'bekliyor' | 'bulundu' | 'yok' | 'denenemedi';

export interface ImportRow {
  name: string;
  status: ImportStatus;
  expiry: string | null;
  registrar: string | null;
}

// A name is already there when it equals a stored name lower-cased (stored names are not trimmed or normalised).
export function buildRows(names: readonly string[], domains: readonly Domain[]): ImportRow[] {
  const existing = new Set(domains.map((d) => String(d.name ?? '').toLowerCase()));
  return names.map((name) => ({
    name,
    status: existing.has(name) ? 'zaten-var' : 'bekliyor',
    expiry: null,
    registrar: null,
  }));
}

export function applyResult(rows: readonly ImportRow[], name: string, result: LookupResult): ImportRow[] {
  return rows.map((row) => {
    if (row.name !== name) return row;
    if (result.ok) return { ...row, status: 'bulundu', expiry: result.info.expiry, registrar: result.info.registrar };
    return { ...row, status: result.reason === 'network' ? 'denenemedi' : 'yok' };
  });
}

export function namesWith(rows: readonly ImportRow[], status: ImportStatus): string[] {
  return rows.filter((row) => row.status === status).map((row) => row.name);
}

// The new-record defaults without the members imported records do not carry.
const importDefaults: Omit<Domain, 'id'> = newDomainMembers(true);

// The defaults' members in their order, with the name, the registrar and the date found; the store adds the id.
export function importedDomain(row: ImportRow): Omit<Domain, 'id'> {
  return { ...importDefaults, name: row.name, registrar: row.registrar, domainDate: row.expiry };
}
