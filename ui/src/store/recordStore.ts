// The live store behind StoreProvider: holds the state, applies operations, and saves. Local storage is written at
// once after every change; the backup file 1.5 s after the last change, and only once the read of the backup file
// at start has ended. When local storage refuses the text, the backup file becomes the copy that counts. Nothing
// that could replace the user's records is written before the store knows where those records are.
import { isDesktopShell } from '../desktop/shell';
import { loadTimer, saveTimer, timerHeartbeatMs } from './timerState';
import { readLocal, removeLocal, writeLocalOutcome } from '../desktop/localStore';
import { startView } from './operations';
import {
  firstRunData,
  loadStoredData,
  parseStoreObject,
  purgeTrash,
  readBackupFile,
  setAsideLocally,
  storeKey,
  writeBackupFile,
  writeUnusableFile,
  type BackupRead,
} from './persistence';
import { readCollection } from './recordMembers';
import { StoreSerializer } from './serialize';
import { loadSettings } from './settings';
import { tickTimer } from './timerOperations';
import { collectionNames, type SaveStatus, type StoreData, type StoreState } from './types';

export const backupDelayMs = 1500;
// While local storage keeps refusing, the backup file is the only current copy: write it soon after each change.
export const fallbackBackupDelayMs = 250;
// A failed read of the backup file is tried again after these pauses before the start gives up on it.
export const backupReadRetryMs: readonly number[] = [300, 1200];
// A read that has not answered by then is shown as not saving, though it may still end.
export const backupReadPatienceMs = 3000;
// A view that is not drawn (hidden at start) gets no frames: the first save then waits this long at most.
const firstFrameLimitMs = 1000;

export interface StoreSnapshot {
  state: StoreState;
  saveStatus: SaveStatus;
}

export interface RecordStoreOptions {
  now?: () => number;
  // Runs the start's first save once the first frame is on screen, so the costly write does not delay it.
  afterFirstFrame?: (run: () => void) => void;
}

function afterFirstFrame(run: () => void): void {
  let done = false;
  const once = () => {
    if (done) return;
    done = true;
    run();
  };
  if (typeof requestAnimationFrame === 'function') requestAnimationFrame(() => setTimeout(once, 0));
  setTimeout(once, firstFrameLimitMs);
}

const pause = (ms: number) => new Promise<void>((resolve) => setTimeout(resolve, ms));

// The saved object: the seven collections in storage order.
export function dataOf(state: StoreState): StoreData {
  return {
    notes: state.notes,
    folders: state.folders,
    domains: state.domains,
    finance: state.finance,
    bookmarks: state.bookmarks,
    vault: state.vault,
    work: state.work,
  };
}

function collectionsDiffer(a: StoreState, b: StoreState): boolean {
  return collectionNames.some((name) => a[name] !== b[name]);
}

export class RecordStore {
  // Null until the records are first needed: reading and parsing a large store waits until the first frame (the
  // lock screen needs no records), unless something asks for them earlier.
  private loaded: StoreSnapshot | null = null;
  private readonly listeners = new Set<() => void>();
  private readonly serializer = new StoreSerializer();
  private readonly now: () => number;
  private readonly afterFirstFrame: (run: () => void) => void;
  private fromLocal = false;
  private unusableText: string | null = null;
  // The stored text, read at start so that a first run (nothing stored) saves at once; parsed only when loading.
  private storedText: string | null | undefined;

  private backupReady = false;
  // Until the records' whereabouts are known (the backup file is being read, or could not be read), nothing is
  // written anywhere: the first-run content in memory must not take the place of records kept elsewhere.
  private holding = false;
  // `velora:v1` holds an unusable text that could not be kept anywhere else: it is never written over.
  private localLocked = false;
  private started = false;
  private opened = false;
  private live = false;
  private firstSaveDone = false;
  private latestText = '';
  // Local storage refused the latest text; the backup file then carries it.
  private localRefused = false;
  private backupTimer: ReturnType<typeof setTimeout> | null = null;
  private pendingBackup: { text: string; delay: number } | null = null;
  private backupWriting = false;
  private queuedBackup: string | null = null;
  private heartbeat: ReturnType<typeof setInterval> | null = null;

  constructor(options: RecordStoreOptions = {}) {
    this.now = options.now ?? Date.now;
    this.afterFirstFrame = options.afterFirstFrame ?? afterFirstFrame;
  }

  private get snapshot(): StoreSnapshot {
    this.loaded ??= this.load();
    return this.loaded;
  }

  private set snapshot(next: StoreSnapshot) {
    this.loaded = next;
  }

  private load(): StoreSnapshot {
    const now = this.now();
    const stored = loadStoredData(this.storedText === undefined ? readLocal(storeKey) : this.storedText);
    this.storedText = null;
    this.fromLocal = stored.kind === 'records';
    this.unusableText = stored.kind === 'unusable' ? stored.text : null;
    const data = stored.kind === 'records' ? stored.data : firstRunData(now);
    const view = startView(data.notes);
    data.notes = purgeTrash(data.notes, loadSettings().purgeDays, now);
    this.backupReady = this.fromLocal;
    this.holding = !this.fromLocal && isDesktopShell();
    return {
      state: { ...data, screen: 'notes', activeFolderId: null, ...view, timer: loadTimer(now) },
      saveStatus: 'saved',
    };
  }

  getSnapshot = (): StoreSnapshot => this.snapshot;

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  // Once the first frame is on screen, the first start loads the records and saves what it loaded or, when nothing
  // usable was stored, finds the records first. A start after a stop (React's remount in development) only resumes
  // the timers.
  start(): void {
    this.live = true;
    if (!this.started) {
      this.started = true;
      if (this.loaded === null) this.storedText = readLocal(storeKey);
      const nothingStored = this.loaded !== null ? !this.fromLocal && this.unusableText === null : !this.storedText;
      // Nothing stored: the first-run content is small and goes to local storage at once.
      if (nothingStored) this.open();
      else this.afterFirstFrame(() => this.open());
    } else if (this.pendingBackup) {
      this.scheduleBackup(this.pendingBackup.text, this.pendingBackup.delay);
    }
    if (this.opened) this.syncHeartbeat();
  }

  private open(): void {
    if (this.opened) return;
    this.opened = true;
    const { state } = this.snapshot;
    saveTimer(state.timer);
    if (this.holding) void this.openFromBackup();
    else if (!this.fromLocal) this.openFirstRun();
    else if (this.live && !this.firstSaveDone) this.save(state);
    this.syncHeartbeat();
  }

  stop(): void {
    this.live = false;
    if (this.backupTimer !== null) clearTimeout(this.backupTimer);
    this.backupTimer = null;
    this.syncHeartbeat();
  }

  apply(operation: (state: StoreState) => StoreState): void {
    const before = this.snapshot.state;
    const after = operation(before);
    if (after === before) return;
    this.snapshot = { ...this.snapshot, state: after };
    if (after.timer !== before.timer) {
      saveTimer(after.timer);
      this.syncHeartbeat();
    }
    if (collectionsDiffer(before, after)) this.save(after);
    this.emit();
  }

  private emit(): void {
    for (const listener of this.listeners) listener();
  }

  private setSaveStatus(status: SaveStatus): void {
    if (this.snapshot.saveStatus === status) return;
    this.snapshot = { ...this.snapshot, saveStatus: status };
    this.emit();
  }

  private save(state: StoreState, withBackup = true): void {
    if (this.holding) return;
    this.firstSaveDone = true;
    const text = this.serializer.serialize(dataOf(state));
    this.latestText = text;
    const outcome = this.localLocked ? 'failed' : writeLocalOutcome(storeKey, text);
    if (outcome === 'ok') {
      this.localRefused = false;
      this.setSaveStatus('saved');
      if (this.backupReady && withBackup) this.scheduleBackup(text, backupDelayMs);
      return;
    }
    const firstRefusal = !this.localRefused;
    this.localRefused = true;
    this.setSaveStatus('failed');
    // Before the read of the backup file has ended, the file may hold the only copy of the records: leave it.
    if (this.backupReady && isDesktopShell()) {
      this.scheduleBackup(text, firstRefusal ? 0 : fallbackBackupDelayMs);
    }
  }

  private scheduleBackup(text: string, delay: number): void {
    if (this.backupTimer !== null) clearTimeout(this.backupTimer);
    this.pendingBackup = { text, delay };
    if (!this.live) return;
    this.backupTimer = setTimeout(() => {
      this.backupTimer = null;
      this.pendingBackup = null;
      this.writeBackup(text);
    }, delay);
  }

  // One write at a time, the newest text last: an older write finishing late must not overwrite a newer file.
  private writeBackup(text: string): void {
    if (this.backupWriting) {
      this.queuedBackup = text;
      return;
    }
    this.backupWriting = true;
    void writeBackupFile(text).then((ok) => {
      this.backupWriting = false;
      if (text === this.latestText && this.localRefused) {
        if (ok) {
          // The file now holds what local storage refused: drop the older local copy so the next start reads the
          // file. A locked value is an unusable text that exists nowhere else and stays.
          if (!this.localLocked) removeLocal(storeKey);
          this.setSaveStatus('backup-only');
        } else {
          this.setSaveStatus('failed');
        }
      }
      const queued = this.queuedBackup;
      this.queuedBackup = null;
      if (queued !== null) this.writeBackup(queued);
    });
  }

  // Outside the shell there is no backup file: the first-run content is saved at once, unless an unusable stored
  // text finds no room beside it; then it stays where it is and this run keeps its records in memory.
  private openFirstRun(): void {
    if (this.unusableText !== null && !setAsideLocally(this.unusableText)) this.localLocked = true;
    this.save(this.snapshot.state, false);
  }

  // Inside the shell with nothing usable in local storage: keep an unusable text first, then learn from the backup
  // file whether records exist. Only when the read has ended does the store save; if it never ends, nothing is saved.
  private async openFromBackup(): Promise<void> {
    if (this.unusableText !== null) {
      if (await writeUnusableFile(this.unusableText)) removeLocal(storeKey);
      else if (!setAsideLocally(this.unusableText)) this.localLocked = true;
    }
    const read = await this.readBackupPatiently();
    if (!this.live) return;
    if (read.kind === 'failed') {
      this.setSaveStatus('unread');
      return;
    }
    this.holding = false;
    this.backupReady = true;
    const file = read.kind === 'text' && read.text ? parseStoreObject(read.text) : null;
    if (file) this.apply((state) => restoredState(state, file));
    // No file, an unusable one or one that changed nothing: the first-run content (with any change made
    // meanwhile) goes to local storage; the file is first written after the next change.
    if (!this.firstSaveDone) this.save(this.snapshot.state, false);
  }

  private async readBackupPatiently(): Promise<BackupRead> {
    const patience = setTimeout(() => {
      if (this.holding) this.setSaveStatus('unread');
    }, backupReadPatienceMs);
    try {
      let read = await readBackupFile();
      for (const delay of backupReadRetryMs) {
        if (read.kind !== 'failed') break;
        this.setSaveStatus('unread');
        await pause(delay);
        read = await readBackupFile();
      }
      if (read.kind === 'failed') console.warn('[store] the backup file could not be read; this run saves nothing:', read.error);
      return read;
    } finally {
      clearTimeout(patience);
    }
  }

  private syncHeartbeat(): void {
    const running = this.live && this.loaded !== null && this.loaded.state.timer.startedAt !== null;
    if (running && this.heartbeat === null) {
      this.heartbeat = setInterval(() => this.apply((s) => tickTimer(s, this.now())), timerHeartbeatMs);
    } else if (!running && this.heartbeat !== null) {
      clearInterval(this.heartbeat);
      this.heartbeat = null;
    }
  }
}

// Lays the backup file's collections over the first-run content: notes only when the file has some.
export function restoredState(state: StoreState, file: Record<string, unknown>): StoreState {
  const next: StoreState = { ...state };
  const notes = readCollection('notes', file.notes);
  if (notes && notes.length > 0) {
    next.notes = notes;
    next.folders = readCollection('folders', file.folders) ?? [];
    Object.assign(next, startView(notes));
  }
  for (const name of ['domains', 'finance', 'bookmarks', 'vault', 'work'] as const) {
    const items = readCollection(name, file[name]);
    if (items) (next as unknown as Record<string, unknown[]>)[name] = items;
  }
  return next;
}
