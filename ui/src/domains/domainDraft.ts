// What the domain form stores for each input.
import type { DomainMemberName } from '../store/records/domainMembers';
import type { Domain, Owner } from '../store/types';
import { emptyDomain, services, type Service } from './domainRecord';

// The form's working copy: a copy of the edited record (its id included) or of the new-record defaults.
export type Draft = Omit<Domain, 'id'> & { id?: number };

// A text field stores what was typed; emptied, it stores the new record's value: null for an optional text (never
// the empty text), the empty text for the others.
export function typedText(member: DomainMemberName, text: string): string | null {
  return text === '' ? (emptyDomain[member] === null ? null : '') : text;
}

// A price field whose text is no amount hands the draft NaN; a hidden one ("yok") was set to 0 with its owner.
export function hasUnreadablePrice(draft: Draft): boolean {
  return services.some((service) => Number.isNaN(draft[`${service}Price`]));
}

// "Yok" drops the service's price and date with it; provider and currency stay.
export function ownerChange(service: Service, owner: Owner): Partial<Draft> {
  if (owner !== 'yok') return { [`${service}Owner`]: owner };
  return { [`${service}Owner`]: owner, [`${service}Price`]: 0, [`${service}Date`]: null };
}
