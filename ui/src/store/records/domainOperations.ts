// Domains: whole-number ids, the next one above the highest present while there is room.
import { domainIdsBeside } from './domainIds';
import { mapWhere, patched, setIf, withoutWhere, type Patch } from './recordChanges';
import type { Domain, NewRecord, StoreState } from '../types';

// A new domain keeps its members in the order given and gets its id last, replacing any id the caller passed.
export function addDomain(state: StoreState, domain: NewRecord<Domain>): StoreState {
  const rest: Record<string, unknown> = { ...domain };
  delete rest.id;
  const id = domainIdsBeside(state.domains.map((d) => d.id))();
  return { ...state, domains: [...state.domains, { ...rest, id } as unknown as Domain] };
}

export function updateDomain(state: StoreState, id: number, patch: Patch<Domain>): StoreState {
  return setIf(state, { domains: mapWhere(state.domains, (d) => d.id === id, (d) => patched(d, patch)) });
}

export function deleteDomain(state: StoreState, id: number): StoreState {
  return setIf(state, { domains: withoutWhere(state.domains, (d) => d.id === id) });
}

// A change of many selected rows is one operation, so the store saves once for the whole selection. `patchOf`
// gives a record's patch, or null to leave it as it is.
export function updateDomains(
  state: StoreState,
  ids: ReadonlySet<number>,
  patchOf: (domain: Domain) => Patch<Domain> | null,
): StoreState {
  return setIf(state, {
    domains: mapWhere(
      state.domains,
      (d) => ids.has(d.id),
      (d) => {
        const patch = patchOf(d);
        return patch ? patched(d, patch) : d;
      },
    ),
  });
}

export function deleteDomains(state: StoreState, ids: ReadonlySet<number>): StoreState {
  return setIf(state, { domains: withoutWhere(state.domains, (d) => ids.has(d.id)) });
}
