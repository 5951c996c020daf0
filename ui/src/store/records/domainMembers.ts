// The Domain record's members, described once, in the order a new record holds them (the store adds `id` last).
// Each row gives how a stored value is read, what a new record holds, which part of which service the member is,
// its CSV column and its share-file member. The readers, the new-record defaults, local storage's currency fill,
// the bulk import's records, the services of the form and the list, the CSV and the share file follow from it, so a
// new member is one row here plus its place in the form.
import { number, text, textOf, textOrNull, type Reader } from './memberReaders';
import type { Domain } from '../types';

export type Service = 'domain' | 'hosting' | 'mail';
export type ServicePart = 'provider' | 'owner' | 'price' | 'currency' | 'date';
export type DomainMemberName = Exclude<keyof Domain, 'id'>;

interface DomainMember {
  name: DomainMemberName;
  read: Reader;
  initial: unknown;
  service?: { of: Service; part: ServicePart };
  // The CSV's column: its header (a dictionary key unless fixed) and whether it holds the text or the service's
  // fee (price and currency). Columns follow the rows' order.
  csv?: { header: string; fixed?: true; cell: 'text' | 'fee' };
  // The share file's member and its place there (the share file has an order of its own).
  share?: { as: string; place: number };
  // Local storage's reader gives an absent or null value the new record's one.
  filledFromLocal?: true;
  // The bulk import's records leave the member out.
  notImported?: true;
}

const currency = textOf('USD');

export const domainMembers = [
  { name: 'name', read: text, initial: '', csv: { header: 'Domain', fixed: true, cell: 'text' }, share: { as: 'ad', place: 0 } },
  {
    name: 'registrar',
    read: textOrNull,
    initial: null,
    service: { of: 'domain', part: 'provider' },
    csv: { header: 'Kuruluş', cell: 'text' },
    share: { as: 'kurulus', place: 1 },
  },
  { name: 'domainOwner', read: textOf('bizde'), initial: 'bizde', service: { of: 'domain', part: 'owner' }, share: { as: 'domain_sahibi', place: 3 } },
  { name: 'domainPrice', read: number, initial: 0, service: { of: 'domain', part: 'price' }, csv: { header: 'D.Ücret', cell: 'fee' } },
  { name: 'domainCurrency', read: currency, initial: 'USD', service: { of: 'domain', part: 'currency' }, filledFromLocal: true },
  {
    name: 'domainDate',
    read: textOrNull,
    initial: null,
    service: { of: 'domain', part: 'date' },
    csv: { header: 'Domain Tarihi', cell: 'text' },
    share: { as: 'domain_bitis', place: 2 },
  },
  {
    name: 'hostingProvider',
    read: textOrNull,
    initial: null,
    service: { of: 'hosting', part: 'provider' },
    csv: { header: 'Hosting', fixed: true, cell: 'text' },
    share: { as: 'hosting', place: 4 },
  },
  { name: 'hostingOwner', read: textOf('yok'), initial: 'yok', service: { of: 'hosting', part: 'owner' } },
  { name: 'hostingPrice', read: number, initial: 0, service: { of: 'hosting', part: 'price' }, csv: { header: 'H.Ücret', cell: 'fee' } },
  { name: 'hostingCurrency', read: currency, initial: 'USD', service: { of: 'hosting', part: 'currency' }, filledFromLocal: true },
  {
    name: 'hostingDate',
    read: textOrNull,
    initial: null,
    service: { of: 'hosting', part: 'date' },
    csv: { header: 'Hosting Tarihi', cell: 'text' },
    share: { as: 'hosting_bitis', place: 5 },
  },
  {
    name: 'mailProvider',
    read: textOrNull,
    initial: null,
    service: { of: 'mail', part: 'provider' },
    csv: { header: 'Mail', fixed: true, cell: 'text' },
    share: { as: 'mail', place: 6 },
  },
  { name: 'mailOwner', read: textOf('yok'), initial: 'yok', service: { of: 'mail', part: 'owner' } },
  { name: 'mailPrice', read: number, initial: 0, service: { of: 'mail', part: 'price' }, csv: { header: 'M.Ücret', cell: 'fee' } },
  { name: 'mailCurrency', read: currency, initial: 'USD', service: { of: 'mail', part: 'currency' }, filledFromLocal: true },
  {
    name: 'mailDate',
    read: textOrNull,
    initial: null,
    service: { of: 'mail', part: 'date' },
    csv: { header: 'Mail Tarihi', cell: 'text' },
    share: { as: 'mail_bitis', place: 7 },
  },
  { name: 'notes', read: text, initial: '' },
  { name: 'whatsapp', read: text, initial: '' },
  { name: 'nameservers', read: textOrNull, initial: null, csv: { header: 'Nameserver', fixed: true, cell: 'text' }, notImported: true },
  { name: 'ip', read: textOrNull, initial: null, csv: { header: 'IP', fixed: true, cell: 'text' }, notImported: true },
  { name: 'panelUrl', read: textOrNull, initial: null, csv: { header: 'Panel', fixed: true, cell: 'text' }, notImported: true },
] as const satisfies readonly DomainMember[];

// Every member of the type has its row: a member added to `Domain` without one fails to compile here.
type Unlisted = Exclude<DomainMemberName, (typeof domainMembers)[number]['name']>;
const everyMemberListed: [Unlisted] extends [never] ? true : Unlisted = true;
void everyMemberListed;

type Row = (typeof domainMembers)[number];
const rows: readonly DomainMember[] = domainMembers;

export const domainReaders: Readonly<Record<DomainMemberName, Reader>> = Object.fromEntries(
  rows.map((m) => [m.name, m.read]),
) as Record<DomainMemberName, Reader>;

// A new record's members in their order, each with its default.
export function newDomainMembers(imported = false): Omit<Domain, 'id'> {
  const record: Record<string, unknown> = {};
  for (const m of rows) if (!(imported && m.notImported)) record[m.name] = m.initial;
  return record as unknown as Omit<Domain, 'id'>;
}

export const filledFromLocal: readonly { name: DomainMemberName; initial: unknown }[] = rows.filter((m) => m.filledFromLocal);

// The member that holds each part of each service.
export const serviceMembers = (() => {
  const out = { domain: {}, hosting: {}, mail: {} } as Record<Service, Record<ServicePart, DomainMemberName>>;
  for (const m of rows) if (m.service) out[m.service.of][m.service.part] = m.name;
  return out as Readonly<Record<Service, Readonly<Record<ServicePart, DomainMemberName>>>>;
})();

export type CsvColumn = { header: string; fixed: boolean } & ({ cell: 'text'; name: DomainMemberName } | { cell: 'fee'; service: Service });

export const csvColumns: readonly CsvColumn[] = rows.flatMap((m): CsvColumn[] => {
  if (!m.csv) return [];
  const head = { header: m.csv.header, fixed: m.csv.fixed === true };
  if (m.csv.cell === 'text') return [{ ...head, cell: 'text', name: m.name }];
  return m.service ? [{ ...head, cell: 'fee', service: m.service.of }] : [];
});

export type ShareMemberName = Extract<Row, { share: unknown }>['share']['as'];

// The share file's members, each with the Domain member it copies, in the share file's order.
export const shareMembers: readonly (readonly [ShareMemberName, DomainMemberName])[] = domainMembers
  .filter((m): m is Extract<Row, { share: unknown }> => 'share' in m)
  .slice()
  .sort((a, b) => a.share.place - b.share.place)
  .map((m) => [m.share.as, m.name] as const);
