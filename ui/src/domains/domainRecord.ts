// The Domain record's defaults and choices, shared by the list, the form and the import; its members are described
// in the store's table of them.
import { newDomainMembers, serviceMembers, type Service } from '../store/records/domainMembers';
import type { Currency, Domain, Owner } from '../store/types';

export type { Service } from '../store/records/domainMembers';

export const services: readonly Service[] = ['domain', 'hosting', 'mail'];

// The section word of each service, the same in both languages.
export const serviceWords: Readonly<Record<Service, 'Domain' | 'Hosting' | 'Mail'>> = {
  domain: 'Domain',
  hosting: 'Hosting',
  mail: 'Mail',
};

// A new record's members in their stored order; the store adds `id` after them.
export const emptyDomain: Readonly<Omit<Domain, 'id'>> = newDomainMembers();

export interface Option<T> {
  value: T;
  // A dictionary key where it is shown translated; the currency labels stay as they are.
  label: string;
}

// The domain itself is always held by someone: it offers no "yok".
export const ownerOptions: Readonly<Record<'domain' | 'service', readonly Option<Owner>[]>> = {
  domain: [
    { value: 'bizde', label: 'Bizde' },
    { value: 'müşteride', label: 'Müşteride' },
  ],
  service: [
    { value: 'bizde', label: 'Bizde' },
    { value: 'müşteride', label: 'Müşteride' },
    { value: 'yok', label: 'Yok' },
  ],
};

export const currencyOptions: readonly Option<Currency>[] = [
  { value: 'USD', label: 'USD ($)' },
  { value: 'TRY', label: 'TRY (₺)' },
  { value: 'EUR', label: 'EUR (€)' },
];

export interface ServiceFields {
  provider: string | null;
  owner: string | null;
  price: number;
  currency: string;
  date: string | null;
}

// One service's members as every reader must take them: absent is null, a missing currency is USD, a price that
// is not a number is none (records restored from a backup are not checked).
export function serviceOf(domain: Domain, service: Service): ServiceFields {
  const d = domain as unknown as Record<string, unknown>;
  const members = serviceMembers[service];
  const provider = d[members.provider];
  const owner = d[members.owner];
  const price = d[members.price];
  const currency = d[members.currency];
  const date = d[members.date];
  return {
    provider: typeof provider === 'string' ? provider : null,
    owner: typeof owner === 'string' ? owner : null,
    price: typeof price === 'number' && Number.isFinite(price) ? price : 0,
    currency: typeof currency === 'string' && currency !== '' ? currency : 'USD',
    date: typeof date === 'string' && date !== '' ? date : null,
  };
}

export type DatedDomain = Partial<Pick<Domain, 'domainDate' | 'hostingDate' | 'mailDate'>>;

// The three renewal dates in the order domain, hosting, mail; unset ones are skipped.
export function datesOf(domain: DatedDomain): { service: Service; date: string }[] {
  const out: { service: Service; date: string }[] = [];
  for (const service of services) {
    const date = domain[`${service}Date`];
    if (typeof date === 'string' && date !== '') out.push({ service, date });
  }
  return out;
}
