// Records of every collection, the saved StoreData object, Settings and the in-memory merge plan.
// Every record is replaced, never changed in place: the save path caches each record's JSON by identity.

import type { EncryptedBody } from '../crypto/encryptedBody';

export type { EncryptedBody };

export interface Note {
  id: string;
  title: string;
  body: string;
  tags: string[];
  pinned: boolean;
  locked: boolean;
  enc: EncryptedBody | null;
  deleted: boolean;
  archived: boolean;
  reminder: string | null;
  color: string | null;
  folderId: string | null;
  updated: number;
  deletedAt?: number | null;
  ext?: number;
}

export interface Folder {
  id: string;
  name: string;
  parentId: string | null;
}

export type Currency = 'USD' | 'TRY' | 'EUR';
export type Owner = 'bizde' | 'müşteride' | 'yok';

export interface Domain {
  id: number;
  name: string;
  registrar: string | null;
  domainOwner: Owner;
  domainPrice: number;
  domainCurrency: Currency;
  domainDate: string | null;
  hostingProvider: string | null;
  hostingOwner: Owner;
  hostingPrice: number;
  hostingCurrency: Currency;
  hostingDate: string | null;
  mailProvider: string | null;
  mailOwner: Owner;
  mailPrice: number;
  mailCurrency: Currency;
  mailDate: string | null;
  notes: string;
  whatsapp: string;
  // Records made by the bulk import carry none of these three; readers take a missing one as null.
  nameservers?: string | null;
  ip?: string | null;
  panelUrl?: string | null;
}

export interface FinanceEntry {
  id: string;
  kind: 'income' | 'expense';
  amount: number;
  currency: Currency;
  category: string;
  note: string;
  client: string;
  date: string;
}

export interface Bookmark {
  id: string;
  title: string;
  url: string;
  group: string;
  note: string;
}

export interface VaultEntry {
  id: string;
  title: string;
  username: string;
  // Protected by the vault under the app password; files written before that hold it as clear text.
  password: string | EncryptedBody;
  url: string;
  note: string;
}

export interface WorkEntry {
  id: string;
  date: string;
  start: number;
  seconds: number;
  note: string;
}

// Member order is the order written to storage.
export interface StoreData {
  notes: Note[];
  folders: Folder[];
  domains: Domain[];
  finance: FinanceEntry[];
  bookmarks: Bookmark[];
  vault: VaultEntry[];
  work: WorkEntry[];
}

export type CollectionName = keyof StoreData;

export interface Settings {
  notifyDays: number[];
  purgeDays: number;
  claudeLink: boolean;
}

export interface TimerState {
  firstStart: number | null;
  startedAt: number | null;
  accumulated: number;
  lastTick: number;
  note: string;
}

// What the add operations take: a record whose id, if any, the store replaces.
export type NewRecord<T> = Omit<T, 'id'> & { id?: unknown };

// Built by the inbox import and applied in one call; never stored.
export interface MergePlan {
  folders?: Folder[];
  notes?: Note[];
  appends?: Record<string, string>;
  transforms?: Record<string, (body: string) => string>;
  failed?: string[];
}

export const trashView = '__trash__';
export const archiveView = '__archive__';

export type ScreenId = 'notes' | 'crm' | 'finance' | 'work' | 'bookmarks' | 'vault' | (string & {});

export interface ViewState {
  screen: ScreenId;
  tabs: string[];
  activeNoteId: string | null;
  activeFolderId: string | null;
}

// Everything the operations read and write: the collections, the view and the stopwatch.
export interface StoreState extends StoreData, ViewState {
  timer: TimerState;
}

// Where the changes are kept: in local storage (and the data folder), in local storage while the backup file
// holds an unusable text it must not write over, only in the data folder (local storage refused), nowhere new,
// nothing at all because the backup file could not be read at start, or nowhere because the data folder refuses
// writes. Derived in saveStatus.ts alone.
export type SaveStatus = 'saved' | 'folder-only' | 'backup-stale' | 'backup-only' | 'failed' | 'unread' | 'unsaved';
