// Small records for the store's tests.
import { idleTimer } from './timerState';
import { newNote } from './model';
import { applyJournal, journalKey, textTag } from '../saving/journal';
import { storeKey } from '../saving/persistence';
import type { Domain, Folder, Note, StoreData, StoreState } from '../types';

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

// Records of every collection as other builds, the bulk import or a hand edit leave them: one with only its id,
// one with every member null, one with values outside their sets and a member this build does not know.
export function recordsAsFound(): Record<keyof StoreData, Record<string, unknown>[]> {
  const nulls = (id: string | number, names: string[]) => ({ id, ...Object.fromEntries(names.map((n) => [n, null])) });
  return {
    notes: [
      { id: 'n-bare' },
      nulls('n-null', ['title', 'body', 'tags', 'pinned', 'locked', 'enc', 'deleted', 'archived', 'reminder', 'color', 'folderId', 'updated', 'deletedAt', 'ext']),
      { id: 'n-odd', title: 'Garip not', body: '<p>gövde</p>', tags: ['eski'], pinned: false, locked: false, enc: null, deleted: false, archived: false, reminder: 'yarın', color: 'mor', folderId: 'f-gone', updated: 5, source: { app: 'eski' } },
    ],
    folders: [{ id: 'f-bare' }, nulls('f-null', ['name', 'parentId']), { id: 'f-odd', name: 'Alt', parentId: 'f-gone', icon: 'x' }],
    domains: [
      // As the look-up import adds them: no name servers, address or panel.
      { name: 'bulunan.com', registrar: 'Kayıtçı', domainOwner: 'bizde', domainPrice: 0, domainCurrency: 'USD', domainDate: '2027-03-01', hostingProvider: null, hostingOwner: 'yok', hostingPrice: 0, hostingCurrency: 'USD', hostingDate: null, mailProvider: null, mailOwner: 'yok', mailPrice: 0, mailCurrency: 'USD', mailDate: null, notes: '', whatsapp: '', id: 1 },
      { id: 2 },
      nulls(3, ['name', 'registrar', 'domainOwner', 'domainPrice', 'domainCurrency', 'domainDate', 'hostingProvider', 'hostingOwner', 'hostingPrice', 'hostingCurrency', 'hostingDate', 'mailProvider', 'mailOwner', 'mailPrice', 'mailCurrency', 'mailDate', 'notes', 'whatsapp', 'nameservers', 'ip', 'panelUrl']),
      { id: 4, name: 'sterlin.co.uk', domainOwner: 'baska', domainPrice: 12.5, domainCurrency: 'GBP', domainDate: '2027-01-01', hostingOwner: 'kimse', hostingPrice: 3, hostingCurrency: 'TRY', mailOwner: 'yok', nameservers: 'ns1.example.net', vat: 20 },
    ],
    finance: [
      { id: 'f-e-bare' },
      nulls('f-e-null', ['kind', 'amount', 'currency', 'category', 'note', 'client', 'date']),
      { id: 'f-e-odd', kind: 'gift', amount: 5, currency: 'GBP', category: 'Eski kategori', note: '', client: 'Müşteri', date: '2026-05-01', receipt: 'r-1' },
    ],
    bookmarks: [{ id: 'b-bare' }, nulls('b-null', ['title', 'url', 'group', 'note']), { id: 'b-odd', title: 'Eski', url: 'ftp://eski.example', group: 'Arşiv', note: '', starred: true }],
    vault: [{ id: 'v-bare' }, nulls('v-null', ['title', 'username', 'password', 'url', 'note']), { id: 'v-odd', title: 'Açık', username: 'kullanici', password: 'düz-metin', url: 'panel.example', note: '', otp: 'x' }],
    work: [{ id: 'w-bare' }, nulls('w-null', ['date', 'start', 'seconds', 'note']), { id: 'w-odd', date: '2026-05-01', start: 1777600000000, seconds: 0.5, note: 'kısa', source: 'eski' }],
  };
}

// The records a start would read now: `velora:v1` with the journal of later changes laid over it.
export function storedRecords(): StoreData | null {
  const text = localStorage.getItem(storeKey);
  if (text === null) return null;
  const data = JSON.parse(text) as StoreData;
  return applyJournal(data, localStorage.getItem(journalKey), textTag(text)) ?? data;
}
