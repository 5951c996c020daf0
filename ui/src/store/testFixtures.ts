// Small records for the store's tests.
import { idleTimer } from './timerState';
import { newNote } from './model';
import { applyJournal, journalKey, textTag } from './journal';
import { storeKey } from './persistence';
import type { Domain, Folder, Note, StoreData, StoreState } from './types';

export function note(id: string, members: Partial<Note> = {}): Note {
  return { ...newNote(id, null, 1000), title: id, ...members };
}

export function folder(id: string, parentId: string | null = null): Folder {
  return { id, name: id, parentId };
}

export function domain(id: number, members: Partial<Domain> = {}): Domain {
  return {
    id,
    name: `site${id}.com`,
    registrar: null,
    domainOwner: 'bizde',
    domainPrice: 0,
    domainCurrency: 'USD',
    domainDate: null,
    hostingProvider: null,
    hostingOwner: 'bizde',
    hostingPrice: 0,
    hostingCurrency: 'USD',
    hostingDate: null,
    mailProvider: null,
    mailOwner: 'yok',
    mailPrice: 0,
    mailCurrency: 'USD',
    mailDate: null,
    notes: '',
    whatsapp: '',
    nameservers: '',
    ip: '',
    panelUrl: '',
    ...members,
  };
}

export function storeState(members: Partial<StoreState> = {}): StoreState {
  return {
    notes: [],
    folders: [],
    domains: [],
    finance: [],
    bookmarks: [],
    vault: [],
    work: [],
    screen: 'notes',
    tabs: [],
    activeNoteId: null,
    activeFolderId: null,
    timer: idleTimer,
    ...members,
  };
}

// The records a start would read now: `velora:v1` with the journal of later changes laid over it.
export function storedRecords(): StoreData | null {
  const text = localStorage.getItem(storeKey);
  if (text === null) return null;
  const data = JSON.parse(text) as StoreData;
  return applyJournal(data, localStorage.getItem(journalKey), textTag(text)) ?? data;
}
