// The live store behind StoreProvider: holds the state, applies operations, and saves. Local storage is written at
// once after every change; the backup file 1.5 s after the last change, and only once the read of the backup file
// at start has ended. When local storage refuses the text, the backup file becomes the copy that counts.
import { isDesktopShell } from '../desktop/shell';
import { loadTimer, saveTimer, timerHeartbeatMs } from './timerState';
import { removeLocal, writeLocalOutcome } from '../desktop/localStore';
import { startView } from './operations';
import {
  firstRunData,
  loadStoredData,
  parseStoreObject,
  purgeTrash,
  readBackupFile,
  recordsOf,
  storeKey,
  withCurrencyDefaults,
  writeBackupFile,
} from './persistence';
import { StoreSerializer } from './serialize';
import { loadSettings } from './settings';
import { tickTimer } from './timerOperations';
import { collectionNames, type Note, type SaveStatus, type StoreData, type StoreState } from './types';

export const backupDelayMs = 1500;
// While local storage keeps refusing, the backup file is the only current copy: write it soon after each change.
export const fallbackBackupDelayMs = 250;

export interface StoreSnapshot {
  state: StoreState;
  saveStatus: SaveStatus;
}

export interface RecordStoreOptions {
  now?: () => number;
}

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
  private snapshot: StoreSnapshot;
  private readonly listeners = new Set<() => void>();
  private readonly serializer = new StoreSerializer();
  private readonly now: () => number;
  private readonly fromLocal: boolean;

  private backupReady: boolean;
  private started = false;
  private live = false;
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
    const now = this.now();
    const stored = loadStoredData();
    this.fromLocal = stored !== null;
    const data = stored ? { ...stored, domains: withCurrencyDefaults(stored.domains) } : firstRunData(now);
    const view = startView(data.notes);
    data.notes = purgeTrash(data.notes, loadSettings().purgeDays, now);
    this.backupReady = this.fromLocal;
    this.snapshot = {
      state: { ...data, screen: 'notes', activeFolderId: null, ...view, timer: loadTimer(now) },
      saveStatus: 'saved',
    };
  }

  getSnapshot = (): StoreSnapshot => this.snapshot;

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  // The first start saves what was loaded and, when nothing usable was stored, tries the backup file. A start after
  // a stop (React's remount in development) only resumes the timers.
  start(): void {
    this.live = true;
    if (!this.started) {
      this.started = true;
      saveTimer(this.snapshot.state.timer);
      this.save(this.snapshot.state);
      if (!this.fromLocal) void this.restoreFromBackup();
    } else if (this.pendingBackup) {
      this.scheduleBackup(this.pendingBackup.text, this.pendingBackup.delay);
    }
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

  private save(state: StoreState): void {
    const text = this.serializer.serialize(dataOf(state));
    this.latestText = text;
    const outcome = writeLocalOutcome(storeKey, text);
    if (outcome === 'ok') {
      this.localRefused = false;
      this.setSaveStatus('saved');
      if (this.backupReady) this.scheduleBackup(text, backupDelayMs);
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
          // The file now holds what local storage refused: drop the older local copy so the next start reads the file.
          removeLocal(storeKey);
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

  private async restoreFromBackup(): Promise<void> {
    const text = await readBackupFile();
    if (!this.live) return;
    const file = text ? parseStoreObject(text) : null;
    this.backupReady = true;
    if (file) this.apply((state) => restoredState(state, file));
  }

  private syncHeartbeat(): void {
    const running = this.live && this.snapshot.state.timer.startedAt !== null;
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
  const notes = recordsOf<Note>(file.notes);
  if (notes && notes.length > 0) {
    next.notes = notes;
    next.folders = recordsOf<StoreData['folders'][number]>(file.folders) ?? [];
    Object.assign(next, startView(notes));
  }
  for (const name of ['domains', 'finance', 'bookmarks', 'vault', 'work'] as const) {
    const items = recordsOf(file[name]);
    if (items) (next as unknown as Record<string, unknown[]>)[name] = items;
  }
  return next;
}
