// A restored file replaces the collections.
import { recordsOf } from './persistence';
import type { Bookmark, Domain, FinanceEntry, Folder, Note, StoreData, StoreState, VaultEntry, WorkEntry } from './types';
import { startView } from './viewOperations';

// Replaces the collections from a restored StoreData object; the caller has checked its notes and domains.
export function importData(state: StoreState, data: Partial<Record<keyof StoreData, unknown>>): StoreState {
  const next: StoreState = { ...state };
  const notes = recordsOf<Note>(data.notes);
  if (notes) Object.assign(next, { notes }, startView(notes));
  next.folders = recordsOf<Folder>(data.folders) ?? [];
  const domains = recordsOf<Domain>(data.domains);
  if (domains) next.domains = domains;
  next.finance = recordsOf<FinanceEntry>(data.finance) ?? [];
  next.bookmarks = recordsOf<Bookmark>(data.bookmarks) ?? [];
  next.vault = recordsOf<VaultEntry>(data.vault) ?? [];
  next.work = recordsOf<WorkEntry>(data.work) ?? [];
  return next;
}
