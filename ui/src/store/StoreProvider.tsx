// Wires the pure operations to the live store. Components read what they show through useStoreValue, so a change
// renders again only those whose selection changed; the operations are one object made once per store.
import { createContext, useCallback, useContext, useEffect, useState, useSyncExternalStore, type ReactNode } from 'react';
import * as bookmarkOps from './records/bookmarkOperations';
import * as domainOps from './records/domainOperations';
import * as financeOps from './records/financeOperations';
import * as folderOps from './records/folderOperations';
import * as importOps from './records/importOperations';
import * as noteOps from './records/noteOperations';
import * as timerOps from './records/timerOperations';
import * as vaultOps from './records/vaultOperations';
import * as viewOps from './records/viewOperations';
import * as workOps from './records/workOperations';
import { RecordStore, type StoreSnapshot } from './recordStore';
import type {
  Bookmark,
  Domain,
  FinanceEntry,
  MergePlan,
  NewRecord,
  Note,
  SaveStatus,
  StoreData,
  StoreState,
  VaultEntry,
  WorkEntry,
} from './types';

// What a selector reads: the records, the view and the stopwatch, and where the last change went (local storage,
// only the backup file, or nowhere new; the status bar shows it).
export interface StoreView extends StoreState {
  saveStatus: SaveStatus;
  // Where this start moved a backup file that held no readable records, if it did.
  setAsideFile: string | null;
  // The stored records are not open yet.
  opening: boolean;
  unreadable: boolean;
}

// The one list of operations; their names and types follow from it. replaceVault tells whether local storage
// took the change.
function bindOperations(store: RecordStore, now: () => number) {
  const run = (op: (s: StoreState) => StoreState) => store.apply(op);
  // Changes that replace a whole collection are written in full at once, not left to the next pause.
  const runInFull = (op: (s: StoreState) => StoreState) => store.apply(op, true);
  return {
    setScreen: (screen: string) => run((s) => viewOps.setScreen(s, screen)),
    openNote: (id: string) => run((s) => viewOps.openNote(s, id)),
    closeTab: (id: string) => run((s) => viewOps.closeTab(s, id)),
    setActiveNoteId: (id: string | null) => run((s) => viewOps.setActiveNoteId(s, id)),
    setActiveFolderId: (id: string | null) => run((s) => viewOps.setActiveFolderId(s, id)),
    updateNote: (id: string, patch: Partial<Note>) => run((s) => noteOps.updateNote(s, id, patch, now())),
    addNote: () => run((s) => noteOps.addNote(s, now())),
    duplicateNote: (id: string) => run((s) => noteOps.duplicateNote(s, id, now())),
    addFolder: (name: string, parentId: string | null = null) => run((s) => folderOps.addFolder(s, name, parentId)),
    mergeNotes: (plan: MergePlan) => run((s) => noteOps.mergeNotes(s, plan, now())),
    moveFolder: (id: string, parentId: string | null) => run((s) => folderOps.moveFolder(s, id, parentId)),
    deleteFolder: (id: string) => run((s) => folderOps.deleteFolder(s, id)),
    renameFolder: (id: string, name: string) => run((s) => folderOps.renameFolder(s, id, name)),
    emptyTrash: () => run((s) => noteOps.emptyTrash(s)),
    deleteNotes: (ids: readonly string[]) => run((s) => noteOps.deleteNotes(s, ids, now())),
    moveNotesToFolder: (ids: readonly string[], folderId: string | null) => run((s) => noteOps.moveNotesToFolder(s, ids, folderId)),
    openNoteByTitle: (title: string) => run((s) => viewOps.openNoteByTitle(s, title)),
    reorderNote: (id: string, beforeId: string) => run((s) => noteOps.reorderNote(s, id, beforeId)),
    moveNoteToFolder: (id: string, folderId: string | null) => run((s) => noteOps.moveNoteToFolder(s, id, folderId)),
    togglePin: (id: string) => run((s) => noteOps.togglePin(s, id)),
    toggleArchive: (id: string) => run((s) => noteOps.toggleArchive(s, id)),
    deleteNote: (id: string) => run((s) => noteOps.deleteNote(s, id, now())),
    restoreNote: (id: string) => run((s) => noteOps.restoreNote(s, id)),
    purgeNote: (id: string) => run((s) => noteOps.purgeNote(s, id)),
    importData: (data: Partial<Record<keyof StoreData, unknown>>) => runInFull((s) => importOps.importData(s, data)),
    addDomain: (domain: NewRecord<Domain>) => run((s) => domainOps.addDomain(s, domain)),
    updateDomain: (id: number, patch: Partial<Domain>) => run((s) => domainOps.updateDomain(s, id, patch)),
    deleteDomain: (id: number) => run((s) => domainOps.deleteDomain(s, id)),
    updateDomains: (ids: ReadonlySet<number>, patchOf: (domain: Domain) => Partial<Domain> | null) =>
      run((s) => domainOps.updateDomains(s, ids, patchOf)),
    deleteDomains: (ids: ReadonlySet<number>) => run((s) => domainOps.deleteDomains(s, ids)),
    addFinance: (entry: NewRecord<FinanceEntry>) => run((s) => financeOps.addFinance(s, entry)),
    updateFinance: (id: string, patch: Partial<FinanceEntry>) => run((s) => financeOps.updateFinance(s, id, patch)),
    deleteFinance: (id: string) => run((s) => financeOps.deleteFinance(s, id)),
    addBookmark: (entry: NewRecord<Bookmark>) => run((s) => bookmarkOps.addBookmark(s, entry)),
    updateBookmark: (id: string, patch: Partial<Bookmark>) => run((s) => bookmarkOps.updateBookmark(s, id, patch)),
    deleteBookmark: (id: string) => run((s) => bookmarkOps.deleteBookmark(s, id)),
    addVault: (entry: NewRecord<VaultEntry>) => run((s) => vaultOps.addVault(s, entry)),
    updateVault: (id: string, patch: Partial<VaultEntry>) => run((s) => vaultOps.updateVault(s, id, patch)),
    deleteVault: (id: string) => run((s) => vaultOps.deleteVault(s, id)),
    replaceVault: (entries: readonly VaultEntry[]): boolean => {
      runInFull((s) => vaultOps.replaceVault(s, entries));
      const status = store.getSnapshot().saveStatus;
      return status === 'saved' || status === 'backup-stale';
    },
    addWork: (entry: NewRecord<WorkEntry>) => run((s) => workOps.addWork(s, entry)),
    deleteWork: (id: string) => run((s) => workOps.deleteWork(s, id)),
    // The stopwatch reads the clock through the store, which notices a clock that was moved; it is read before the
    // operation runs, since noticing may change the stopwatch first.
    timerNow: () => store.timerNow(),
    startTimer: () => {
      const at = store.timerNow();
      run((s) => timerOps.startTimer(s, at));
    },
    pauseTimer: () => {
      const at = store.timerNow();
      run((s) => timerOps.pauseTimer(s, at));
    },
    setTimerNote: (note: string) => run((s) => timerOps.setTimerNote(s, note)),
    // Given the whole seconds the view shows, saves exactly those.
    stopTimer: (shownSeconds?: number) => {
      const at = store.timerNow();
      run((s) => timerOps.stopTimer(s, at, shownSeconds));
    },
    discardTimer: () => run((s) => timerOps.discardTimer(s)),
    // Makes the pending writes now (the app lock closes; the page may end).
    flushSaves: () => store.flush(),
    // A screen behind the lock needs the records: they open now.
    openRecords: () => store.wantRecords(),
    // Whether the store writes changes now: before its records are open, or when they cannot be read, it does not.
    recordsSaving: () => store.saving,
    // Resolves true once every change so far is in a copy that keeps it, false after `limitMs` without that.
    changesKept: (limitMs: number) => store.whenKept(limitMs),
    // Whether a change of this run is kept nowhere (asked before quitting).
    changesUnkept: () => store.hasUnkeptChanges(),
  };
}

export type StoreOperations = ReturnType<typeof bindOperations>;

interface StoreHandle {
  store: RecordStore;
  operations: StoreOperations;
}

const StoreContext = createContext<StoreHandle | null>(null);

// One view object per snapshot, so selectors that return the view itself stay stable between changes.
const views = new WeakMap<StoreSnapshot, StoreView>();

function viewOf(snapshot: StoreSnapshot): StoreView {
  let view = views.get(snapshot);
  if (!view) {
    view = { ...snapshot.state, saveStatus: snapshot.saveStatus, setAsideFile: snapshot.setAsideFile, opening: snapshot.opening, unreadable: snapshot.unreadable };
    views.set(snapshot, view);
  }
  return view;
}

// `openAtOnce` opens the stored records as soon as the store starts, instead of once a screen behind the lock
// asks for them (tests that draw a screen without the window).
export function StoreProvider({ children, openAtOnce = false }: { children: ReactNode; openAtOnce?: boolean }) {
  const [handle] = useState<StoreHandle>(() => {
    const store = new RecordStore(openAtOnce ? { openWhen: (open) => open() } : {});
    // Opened at once, the records are there before any child's first render, as a child behind the window finds
    // them; the effect below then only resumes.
    if (openAtOnce) store.start();
    return { store, operations: bindOperations(store, Date.now) };
  });

  useEffect(() => {
    handle.store.start();
    return () => handle.store.stop();
  }, [handle]);

  return <StoreContext.Provider value={handle}>{children}</StoreContext.Provider>;
}

function useHandle(): StoreHandle {
  const handle = useContext(StoreContext);
  if (!handle) throw new Error('The store is used outside StoreProvider');
  return handle;
}

// Renders again only when the selected value changes (compared with Object.is): select a stored reference or a
// primitive, and derive anything new with useMemo.
export function useStoreValue<T>(selector: (view: StoreView) => T): T {
  const { store } = useHandle();
  return useSyncExternalStore(store.subscribe, () => selector(viewOf(store.getSnapshot())));
}

export function useStoreOps(): StoreOperations {
  return useHandle().operations;
}

// For event handlers that need the records as they are now (an export, a backup) without rendering on changes.
export function useStoreReader(): () => StoreView {
  const { store } = useHandle();
  return useCallback(() => viewOf(store.getSnapshot()), [store]);
}
