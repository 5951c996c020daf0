// Domains: numeric ids, the next one above the highest number present.
import { mapWhere, patched, setIf, withNewId, withoutWhere, type Patch } from './recordChanges';
import type { Domain, NewRecord, StoreState } from './types';

export function addDomain(state: StoreState, domain: NewRecord<Domain>): StoreState {
  let highest = 0;
  for (const d of state.domains) {
    if (typeof d.id === 'number' && Number.isFinite(d.id) && d.id > highest) highest = d.id;
  }
  return { ...state, domains: [...state.domains, withNewId<Domain>(domain, highest + 1)] };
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
