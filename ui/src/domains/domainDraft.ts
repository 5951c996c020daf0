// What the domain form stores for each input.
import type { Domain, Owner } from '../store/types';
import { services, type Service } from './domainRecord';

// The form's working copy: a copy of the edited record (its id included) or of the new-record defaults.
export type Draft = Omit<Domain, 'id'> & { id?: number };

// An emptied optional text is stored as null, never as the empty text.
export function textOrNull(text: string): string | null {
  return text === '' ? null : text;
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
