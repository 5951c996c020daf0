// Wires the pure operations to the live store and hands every screen one context value.
import { createContext, useContext, useEffect, useMemo, useState, useSyncExternalStore, type ReactNode } from 'react';
import * as ops from './operations';
import { RecordStore } from './recordStore';
import * as timerOps from './timerOperations';
import type {
  Bookmark,
  Domain,
  FinanceEntry,
  Folder,
  MergePlan,
  NewRecord,
  Note,
  SaveStatus,
  StoreData,
  StoreState,
  TimerState,
  VaultEntry,
  WorkEntry,
} from './types';

export interface StoreValue {
  screen: string;
  setScreen: (screen: string) => void;
  notes: Note[];
  folders: Folder[];
  activeNoteId: string | null;
  activeFolderId: string | null;
  tabs: string[];
  openNote: (id: string) => void;
  closeTab: (id: string) => void;
  setActiveNoteId: (id: string | null) => void;
  setActiveFolderId: (id: string | null) => void;
  updateNote: (id: string, patch: Partial<Note>) => void;
  addNote: () => void;
  duplicateNote: (id: string) => void;
  addFolder: (name: string, parentId?: string | null) => void;
  mergeNotes: (plan: MergePlan) => void;
  moveFolder: (id: string, parentId: string | null) => void;
  deleteFolder: (id: string) => void;
  renameFolder: (id: string, name: string) => void;
  emptyTrash: () => void;
  deleteNotes: (ids: readonly string[]) => void;
  moveNotesToFolder: (ids: readonly string[], folderId: string | null) => void;
  openNoteByTitle: (title: string) => void;
  reorderNote: (id: string, beforeId: string) => void;
  moveNoteToFolder: (id: string, folderId: string | null) => void;
  togglePin: (id: string) => void;
  toggleArchive: (id: string) => void;
  deleteNote: (id: string) => void;
  restoreNote: (id: string) => void;
  purgeNote: (id: string) => void;
  importData: (data: Partial<Record<keyof StoreData, unknown>>) => void;
  domains: Domain[];
  addDomain: (domain: NewRecord<Domain>) => void;
  updateDomain: (id: number, patch: Partial<Domain>) => void;
  deleteDomain: (id: number) => void;
  finance: FinanceEntry[];
  addFinance: (entry: NewRecord<FinanceEntry>) => void;
  updateFinance: (id: string, patch: Partial<FinanceEntry>) => void;
  deleteFinance: (id: string) => void;
  bookmarks: Bookmark[];
  addBookmark: (entry: NewRecord<Bookmark>) => void;
  updateBookmark: (id: string, patch: Partial<Bookmark>) => void;
  deleteBookmark: (id: string) => void;
  vault: VaultEntry[];
  addVault: (entry: NewRecord<VaultEntry>) => void;
  updateVault: (id: string, patch: Partial<VaultEntry>) => void;
  deleteVault: (id: string) => void;
  // True when local storage took the change.
  replaceVault: (entries: readonly VaultEntry[]) => boolean;
  work: WorkEntry[];
  addWork: (entry: NewRecord<WorkEntry>) => void;
  deleteWork: (id: string) => void;
  timer: TimerState;
  startTimer: () => void;
  pauseTimer: () => void;
  setTimerNote: (note: string) => void;
  stopTimer: () => void;
  discardTimer: () => void;
  // Where the last change went: local storage, only the backup file, or nowhere new (the status bar shows it).
  saveStatus: SaveStatus;
}

type Operations = Omit<StoreValue, keyof StoreState | 'saveStatus'>;

function bindOperations(store: RecordStore, now: () => number): Operations {
  const run = (op: (s: StoreState) => StoreState) => store.apply(op);
  return {
    setScreen: (screen) => run((s) => ops.setScreen(s, screen)),
    openNote: (id) => run((s) => ops.openNote(s, id)),
    closeTab: (id) => run((s) => ops.closeTab(s, id)),
    setActiveNoteId: (id) => run((s) => ops.setActiveNoteId(s, id)),
    setActiveFolderId: (id) => run((s) => ops.setActiveFolderId(s, id)),
    updateNote: (id, patch) => run((s) => ops.updateNote(s, id, patch, now())),
    addNote: () => run((s) => ops.addNote(s, now())),
    duplicateNote: (id) => run((s) => ops.duplicateNote(s, id, now())),
    addFolder: (name, parentId = null) => run((s) => ops.addFolder(s, name, parentId)),
    mergeNotes: (plan) => run((s) => ops.mergeNotes(s, plan, now())),
    moveFolder: (id, parentId) => run((s) => ops.moveFolder(s, id, parentId)),
    deleteFolder: (id) => run((s) => ops.deleteFolder(s, id)),
    renameFolder: (id, name) => run((s) => ops.renameFolder(s, id, name)),
    emptyTrash: () => run((s) => ops.emptyTrash(s)),
    deleteNotes: (ids) => run((s) => ops.deleteNotes(s, ids, now())),
    moveNotesToFolder: (ids, folderId) => run((s) => ops.moveNotesToFolder(s, ids, folderId)),
    openNoteByTitle: (title) => run((s) => ops.openNoteByTitle(s, title)),
    reorderNote: (id, beforeId) => run((s) => ops.reorderNote(s, id, beforeId)),
    moveNoteToFolder: (id, folderId) => run((s) => ops.moveNoteToFolder(s, id, folderId)),
    togglePin: (id) => run((s) => ops.togglePin(s, id)),
    toggleArchive: (id) => run((s) => ops.toggleArchive(s, id)),
    deleteNote: (id) => run((s) => ops.deleteNote(s, id, now())),
    restoreNote: (id) => run((s) => ops.restoreNote(s, id)),
    purgeNote: (id) => run((s) => ops.purgeNote(s, id)),
    importData: (data) => run((s) => ops.importData(s, data)),
    addDomain: (domain) => run((s) => ops.addDomain(s, domain)),
    updateDomain: (id, patch) => run((s) => ops.updateDomain(s, id, patch)),
    deleteDomain: (id) => run((s) => ops.deleteDomain(s, id)),
    addFinance: (entry) => run((s) => ops.addFinance(s, entry)),
    updateFinance: (id, patch) => run((s) => ops.updateFinance(s, id, patch)),
    deleteFinance: (id) => run((s) => ops.deleteFinance(s, id)),
    addBookmark: (entry) => run((s) => ops.addBookmark(s, entry)),
    updateBookmark: (id, patch) => run((s) => ops.updateBookmark(s, id, patch)),
    deleteBookmark: (id) => run((s) => ops.deleteBookmark(s, id)),
    addVault: (entry) => run((s) => ops.addVault(s, entry)),
    updateVault: (id, patch) => run((s) => ops.updateVault(s, id, patch)),
    deleteVault: (id) => run((s) => ops.deleteVault(s, id)),
    replaceVault: (entries) => {
      run((s) => ops.replaceVault(s, entries));
      return store.getSnapshot().saveStatus === 'saved';
    },
    addWork: (entry) => run((s) => ops.addWork(s, entry)),
    deleteWork: (id) => run((s) => ops.deleteWork(s, id)),
    startTimer: () => run((s) => timerOps.startTimer(s, now())),
    pauseTimer: () => run((s) => timerOps.pauseTimer(s, now())),
    setTimerNote: (note) => run((s) => timerOps.setTimerNote(s, note)),
    stopTimer: () => run((s) => timerOps.stopTimer(s, now())),
    discardTimer: () => run((s) => timerOps.discardTimer(s)),
  };
}

const StoreContext = createContext<StoreValue | null>(null);

export function StoreProvider({ children }: { children: ReactNode }) {
  const [store] = useState(() => new RecordStore());
  const snapshot = useSyncExternalStore(store.subscribe, store.getSnapshot);
  const operations = useMemo(() => bindOperations(store, Date.now), [store]);

  useEffect(() => {
    store.start();
    return () => store.stop();
  }, [store]);

  const value = useMemo<StoreValue>(() => {
    const s = snapshot.state;
    const o = operations;
    // Members in the documented order.
    return {
      screen: s.screen,
      setScreen: o.setScreen,
      notes: s.notes,
      folders: s.folders,
      activeNoteId: s.activeNoteId,
      activeFolderId: s.activeFolderId,
      tabs: s.tabs,
      openNote: o.openNote,
      closeTab: o.closeTab,
      setActiveNoteId: o.setActiveNoteId,
      setActiveFolderId: o.setActiveFolderId,
      updateNote: o.updateNote,
      addNote: o.addNote,
      duplicateNote: o.duplicateNote,
      addFolder: o.addFolder,
      mergeNotes: o.mergeNotes,
      moveFolder: o.moveFolder,
      deleteFolder: o.deleteFolder,
      renameFolder: o.renameFolder,
      emptyTrash: o.emptyTrash,
      deleteNotes: o.deleteNotes,
      moveNotesToFolder: o.moveNotesToFolder,
      openNoteByTitle: o.openNoteByTitle,
      reorderNote: o.reorderNote,
      moveNoteToFolder: o.moveNoteToFolder,
      togglePin: o.togglePin,
      toggleArchive: o.toggleArchive,
      deleteNote: o.deleteNote,
      restoreNote: o.restoreNote,
      purgeNote: o.purgeNote,
      importData: o.importData,
      domains: s.domains,
      addDomain: o.addDomain,
      updateDomain: o.updateDomain,
      deleteDomain: o.deleteDomain,
      finance: s.finance,
      addFinance: o.addFinance,
      updateFinance: o.updateFinance,
      deleteFinance: o.deleteFinance,
      bookmarks: s.bookmarks,
      addBookmark: o.addBookmark,
      updateBookmark: o.updateBookmark,
      deleteBookmark: o.deleteBookmark,
      vault: s.vault,
      addVault: o.addVault,
      updateVault: o.updateVault,
      deleteVault: o.deleteVault,
      replaceVault: o.replaceVault,
      work: s.work,
      addWork: o.addWork,
      deleteWork: o.deleteWork,
      timer: s.timer,
      startTimer: o.startTimer,
      pauseTimer: o.pauseTimer,
      setTimerNote: o.setTimerNote,
      stopTimer: o.stopTimer,
      discardTimer: o.discardTimer,
      saveStatus: snapshot.saveStatus,
    };
  }, [snapshot, operations]);

  return <StoreContext.Provider value={value}>{children}</StoreContext.Provider>;
}

export function useStore(): StoreValue {
  const value = useContext(StoreContext);
  if (!value) throw new Error('useStore must be used within StoreProvider');
  return value;
}

// Stand-ins for the selector API that the store's own refactor brings; that version replaces these two.
export function useStoreValue<T>(selector: (state: StoreValue) => T): T {
  return selector(useStore());
}

export function useStoreOps(): StoreValue {
  return useStore();
}
