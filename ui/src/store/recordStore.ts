// The live store behind StoreProvider: holds the state, applies operations, and saves. Each change goes to local
// storage at once as a small journal entry; the whole `velora:v1` text is written at the next pause (2 s without a
// change, with the backup file, when the journal grows large, and before anything can end the page). At a pause
// the whole text is built in short slices, so a key pressed then waits for a slice, not for the whole store. The
// backup file follows 1.5 s after the last change, and only once the read of the backup file at start has ended. When
// local storage refuses the text, the backup file becomes the copy that counts. Nothing that could replace the
// user's records is written before the store knows where those records are.
import { isDesktopShell } from '../desktop/shell';
import { readLocal, removeLocal, writeLocalOutcome, type WriteOutcome } from '../desktop/localStore';
import { onQuitRequest } from '../desktop/quitRequests';
import { BackupFileWriter, type BackupText } from './backupWriter';
import { applyJournal, JournalChanges, journalKey, textTag } from './journal';
import type { TextInSlices } from './serialize';
import { startView } from './viewOperations';
import {
  firstRunData,
  loadStoredData,
  purgeTrash,
  readBackupFile,
  setAsideBackupFile,
  setAsideLocally,
  storeKey,
  writeBackupFile,
  writeUnusableFile,
  type BackupRead,
} from './persistence';
import { loadSettings } from './settings';
import { collectionNames, parseStoreObject, restoredState, StoreFileWriter } from './storeFile';
import { TimerHeartbeat } from './timerHeartbeat';
import { tickTimer } from './timerOperations';
import { ClockWatch } from './clockWatch';
import { loadTimer, saveTimer, timerAcrossMove } from './timerState';
import type { SaveStatus, StoreData, StoreState } from './types';

export { dataOf } from './storeFile';
export { restoredState } from './storeFile';

export const backupDelayMs = 1500;
// While local storage keeps refusing, the backup file is the only current copy: write it soon after each change.
export const fallbackBackupDelayMs = 250;
// A failed read of the backup file is tried again after these pauses before the start gives up on it.
export const backupReadRetryMs: readonly number[] = [300, 1200];
// A read that has not answered by then is shown as not saving, though it may still end.
export const backupReadPatienceMs = 3000;
// The whole text is written once the user has paused this long.
export const fullWritePauseMs = 2000;
// A journal past this many characters costs a key press more than a full write spread over a pause: write in full.
export const journalLimitChars = 256 * 1024;
// The whole text at a pause is built this many characters at a time, each slice a task of a few milliseconds.
export const fullWriteSliceChars = 256 * 1024;
// A view that is not drawn (hidden at start) gets no frames: the first save then waits this long at most.
const firstFrameLimitMs = 1000;
// Stored records not yet asked for (the lock screen shows) are opened and saved this long after the start, once
// the lock screen is up and answering, rather than in the frames that draw it.
export const lockedOpenDelayMs = 1000;

export interface StoreSnapshot {
  state: StoreState;
  saveStatus: SaveStatus;
  // The name a backup file that could not be read as records was moved to at this start.
  setAsideFile: string | null;
}

export interface RecordStoreOptions {
  now?: () => number;
  // The page's monotonic clock (performance.now), against which a moved wall clock is told apart.
  monotonic?: () => number;
  // Runs the start's first save of stored records. By default that is once a frame showing them is on screen
  // (after the app lock), or 1 s after the start behind the lock screen, so that the lock screen is drawn and
  // answers before the costly read and write.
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

// The start's Trash purge, on the records a start read or restored; the same object when nothing goes.
function purgedTrash<T extends Pick<StoreData, 'notes'>>(data: T, now: number): T {
  const notes = purgeTrash(data.notes, loadSettings().purgeDays, now);
  return notes === data.notes ? data : { ...data, notes };
}

// A full write in slices, one task each. It belongs to the change it started at: a later change makes it stop
// (the journal holds that change, and the next pause starts again). `backup` is what follows a finished write:
// the backup file now (the file's timer was waiting for this text), in the usual delay, or nothing.
interface SlicedWrite {
  slices: TextInSlices;
  revision: number;
  backup: 'now' | 'later' | 'none';
  timer: ReturnType<typeof setTimeout> | null;
}

// Of two plans for the backup file after a write, the one that writes it sooner.
function firstBackup(a: SlicedWrite['backup'], b: SlicedWrite['backup']): SlicedWrite['backup'] {
  const order = ['now', 'later', 'none'] as const;
  return order[Math.min(order.indexOf(a), order.indexOf(b))];
}

function collectionsDiffer(a: StoreState, b: StoreState): boolean {
  return collectionNames.some((name) => a[name] !== b[name]);
}

// Where the store is in its life. Only "saving" writes anything.
//   new      made; the records are read when first needed
//   waiting  started; the records open once the first frame is on screen
//   finding  inside the shell with nothing usable stored: the backup file is being read (an unusable stored text
//            is set aside first); the first-run content in memory must not take the place of records kept there
//   unread   the backup file could not be read: this run writes nothing
//   saving   every change is written
export type StorePhase = 'new' | 'waiting' | 'finding' | 'unread' | 'saving';

const transitions: Readonly<Record<StorePhase, readonly StorePhase[]>> = {
  new: ['waiting'],
  waiting: ['finding', 'saving'],
  finding: ['saving', 'unread'],
  unread: [],
  saving: [],
};

export class RecordStore {
  // Null until the records are first needed: the lock screen needs none, so parsing a large store waits until
  // a screen behind it or a change asks for them, or until the lock screen has been up for a while.
  private loaded: StoreSnapshot | null = null;
  private readonly listeners = new Set<() => void>();
  private readonly file = new StoreFileWriter();
  private readonly journal = new JournalChanges();
  private readonly now: () => number;
  private readonly afterFirstFrame: (run: () => void) => void;
  private readonly backup: BackupFileWriter;
  private readonly heartbeat: TimerHeartbeat;
  private readonly clock: ClockWatch;

  private phaseValue: StorePhase = 'new';
  // What `velora:v1` held at start; the stored text is read at start and parsed only when loading.
  private storedText: string | null | undefined;
  private origin: 'records' | 'none' | 'unusable' = 'none';
  private unusableText: string | null = null;
  // `velora:v1` holds an unusable text that could not be kept anywhere else: it is never written over.
  private localLocked = false;
  // The same for the backup file: it holds a text that is no records and could not be moved aside.
  private fileLocked = false;
  // Taken down by its owner (React's unmount); a later start resumes the timers.
  private running = false;
  // Changes since the last full text reached local storage (the start's content counts as one).
  private unsaved = true;
  private revision = 0;
  // The tag of the full text in `velora:v1` that the journal applies to; null while there is none of ours.
  private base: string | null = null;
  // How local storage took the last write; after a refusal the backup file carries the records.
  private lastLocal: WriteOutcome = 'ok';
  // The change local storage first refused: a backup text taken from it on holds what local storage lacks.
  private refusedRevision = 0;
  // The latest change the backup file holds or is being given (a failed write takes it back), and whether the
  // last write to it failed.
  private fileRevision = -1;
  private fileFailed = false;
  private pauseTimer: ReturnType<typeof setTimeout> | null = null;
  private sliced: SlicedWrite | null = null;
  // The last full text written (or refused) and its change, for the backup file to take without building it again.
  private lastText: { text: string; revision: number } | null = null;
  private onFirstRead: (() => void) | null = null;
  private readonly detach: (() => void)[] = [];

  constructor(options: RecordStoreOptions = {}) {
    this.now = options.now ?? Date.now;
    this.afterFirstFrame = options.afterFirstFrame ?? ((run) => this.afterFirstRead(() => afterFirstFrame(run), lockedOpenDelayMs));
    this.backup = new BackupFileWriter({
      take: () => this.takeBackupText(),
      write: writeBackupFile,
      written: (taken, ok) => this.backupWritten(taken, ok),
    });
    this.clock = new ClockWatch(this.now, options.monotonic ?? (() => performance.now()));
    this.clock.look();
    this.heartbeat = new TimerHeartbeat(() => {
      const now = this.timerNow();
      this.apply((s) => tickTimer(s, now));
    });
  }

  // The wall clock for the stopwatch. When the clock was moved since the last look, a running stopwatch first
  // takes what it counted by the moment the clock stood for, so a set-back and its correction count once.
  timerNow(): number {
    const { now, steadyNow } = this.clock.look();
    if (steadyNow !== now && this.loaded !== null) {
      this.apply((s) => {
        const timer = timerAcrossMove(s.timer, steadyNow, now);
        return timer === s.timer ? s : { ...s, timer };
      });
    }
    return now;
  }

  get phase(): StorePhase {
    return this.phaseValue;
  }

  private enter(next: StorePhase): void {
    if (!transitions[this.phaseValue].includes(next)) {
      throw new Error(`record store: no way from ${this.phaseValue} to ${next}`);
    }
    this.phaseValue = next;
  }

  private get snapshot(): StoreSnapshot {
    if (this.loaded === null) {
      this.loaded = this.load();
      const waiting = this.onFirstRead;
      this.onFirstRead = null;
      waiting?.();
    }
    return this.loaded;
  }

  // Runs once the records are first read (a screen behind the lock draws them, or a change needs them), or after
  // `limitMs` when nothing asks for them sooner.
  private afterFirstRead(run: () => void, limitMs: number): void {
    if (this.loaded !== null) return run();
    let done = false;
    const once = () => {
      if (done) return;
      done = true;
      this.onFirstRead = null;
      run();
    };
    this.onFirstRead = once;
    setTimeout(once, limitMs);
  }

  private set snapshot(next: StoreSnapshot) {
    this.loaded = next;
  }

  private load(): StoreSnapshot {
    const now = this.now();
    const text = this.storedText === undefined ? readLocal(storeKey) : this.storedText;
    this.storedText = null;
    const stored = loadStoredData(text);
    this.origin = stored.kind;
    this.unusableText = stored.kind === 'unusable' ? stored.text : null;
    let data = stored.kind === 'records' ? stored.data : firstRunData(now);
    // Changes made after the last full write: laid over it once, and written in full with the start's save.
    const journalText = stored.kind === 'records' ? readLocal(journalKey) : null;
    if (journalText && text) data = applyJournal(data, journalText, textTag(text)) ?? data;
    const view = startView(data.notes);
    data = purgedTrash(data, now);
    return {
      state: { ...data, screen: 'notes', activeFolderId: null, ...view, timer: loadTimer(now) },
      saveStatus: 'saved',
      setAsideFile: null,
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
    this.running = true;
    this.listen();
    if (this.phaseValue === 'new') {
      this.enter('waiting');
      if (this.loaded === null) this.storedText = readLocal(storeKey);
      const nothingStored = this.loaded !== null ? this.origin === 'none' : !this.storedText;
      // Nothing stored outside the shell: the first-run content is small and goes to local storage at once. Inside
      // it the backup file is read first, and that file may hold more records than local storage could: like
      // records stored, it waits until the lock screen is up.
      if (nothingStored && !isDesktopShell()) this.open();
      else this.afterFirstFrame(() => this.open());
    }
    this.backup.resume();
    if (this.unsaved && this.phaseValue === 'saving') this.schedulePause();
    this.syncHeartbeat();
  }

  stop(): void {
    this.running = false;
    this.dropSliced();
    this.backup.pause();
    this.clearPause();
    for (const undo of this.detach.splice(0)) undo();
    this.syncHeartbeat();
  }

  // Writes what is pending before the page may end: the full text now, and the backup file when it is due.
  // While local storage refuses, the file is the only copy: a change it lacks (a failed write included) is
  // written now, and the promise ends only when the file holds it.
  flush(): Promise<void> {
    this.writePending();
    if (this.backupOpen && this.lastLocal !== 'ok' && this.fileRevision !== this.revision) this.backup.schedule(0);
    return this.backup.flush();
  }

  private writePending(): void {
    if (this.phaseValue === 'saving' && this.unsaved && this.lastLocal === 'ok') this.writeFull(false);
  }

  // Applies an operation; `full` writes the whole text at once (a restore or an import replaces everything).
  apply(operation: (state: StoreState) => StoreState, full = false): void {
    const before = this.snapshot.state;
    const after = operation(before);
    if (after === before) return;
    this.snapshot = { ...this.snapshot, state: after };
    if (after.timer !== before.timer) {
      saveTimer(after.timer);
      this.syncHeartbeat();
    }
    if (collectionsDiffer(before, after)) {
      try {
        this.changed(before, after, full);
      } catch (error) {
        this.undoUnsaved(before);
        throw error;
      }
    }
    this.emit();
  }

  // A change whose save threw is taken back, so what is shown is what is kept and the next change can be saved;
  // the next change writes the full text, whatever the journal held in memory.
  private undoUnsaved(before: StoreState): void {
    this.snapshot = { ...this.snapshot, state: before };
    this.journal.clear();
    this.base = null;
    this.emit();
  }

  private listen(): void {
    if (this.detach.length > 0 || typeof window === 'undefined') return;
    const flushNow = () => void this.flush();
    // A hidden page (the window closed to the tray) runs on, and its backup timer with it: only the full text is
    // written at once.
    const onHidden = () => {
      if (document.visibilityState === 'hidden') this.writePending();
    };
    window.addEventListener('pagehide', flushNow);
    document.addEventListener('visibilitychange', onHidden);
    const stopQuit = onQuitRequest(() => this.flush());
    this.detach.push(
      () => window.removeEventListener('pagehide', flushNow),
      () => document.removeEventListener('visibilitychange', onHidden),
      stopQuit,
    );
  }

  private open(): void {
    if (this.phaseValue !== 'waiting') return;
    const { state } = this.snapshot;
    saveTimer(state.timer);
    if (this.origin !== 'records' && isDesktopShell()) {
      this.enter('finding');
      void this.openFromBackup();
    } else {
      this.enter('saving');
      if (this.origin !== 'records') this.openFirstRun();
      else if (this.running) this.startSliced('later');
    }
    this.syncHeartbeat();
  }

  private emit(): void {
    for (const listener of this.listeners) listener();
  }

  private setSaveStatus(status: SaveStatus): void {
    if (this.snapshot.saveStatus === status) return;
    this.snapshot = { ...this.snapshot, saveStatus: status };
    this.emit();
  }

  private get backupOpen(): boolean {
    return this.phaseValue === 'saving' && isDesktopShell() && !this.fileLocked;
  }

  // One change of the collections: into the journal when it can be said by id, else the whole text at once.
  private changed(before: StoreState, after: StoreState, full: boolean): void {
    this.revision++;
    this.unsaved = true;
    // A change before the first frame needs the records now: the start's save writes it with them.
    if (this.phaseValue === 'waiting') this.open();
    if (this.phaseValue !== 'saving' || !this.unsaved) return;
    if (this.lastLocal !== 'ok' && !full) {
      // Local storage refused the last text: trying the whole text again at every key would make each key pay
      // for a write of the whole store, and keys (the quit key too) would queue up behind those writes. The
      // backup file takes the change soon; local storage is tried again at the next pause.
      if (this.backupOpen) this.backup.within(fallbackBackupDelayMs);
      this.schedulePause();
      return;
    }
    if (full || this.base === null || this.localLocked || !this.journal.record(before, after)) {
      this.writeFull(true);
      return;
    }
    const text = this.journal.text(this.base, (record) => this.file.recordText(record));
    if (text.length > journalLimitChars || writeLocalOutcome(journalKey, text) !== 'ok') {
      // A journal refused for room (or grown too large) gives way to the full text and its refusal handling.
      this.writeFull(true);
      return;
    }
    this.lastLocal = 'ok';
    this.setSaveStatus(this.localStatus());
    if (this.backupOpen) this.backup.schedule(backupDelayMs);
    this.schedulePause();
  }

  // Local storage holds the records; the status also tells when the backup file could not take them.
  private localStatus(): SaveStatus {
    return this.fileFailed || this.fileLocked ? 'backup-stale' : 'saved';
  }

  private schedulePause(): void {
    this.clearPause();
    if (!this.running) return;
    this.pauseTimer = setTimeout(() => {
      this.pauseTimer = null;
      // After a refusal this is the one try of local storage per pause.
      if (this.unsaved) this.startSliced('none');
    }, fullWritePauseMs);
  }

  private clearPause(): void {
    if (this.pauseTimer !== null) clearTimeout(this.pauseTimer);
    this.pauseTimer = null;
  }

  // The whole text to `velora:v1` at once, in place of a write in slices under way; the journal then has nothing
  // left to say. With `withBackup` the backup file follows as after any change.
  private writeFull(withBackup: boolean): void {
    const waited = this.dropSliced();
    // One slice of any length: the text and its tag in one pass.
    const whole = this.file.slices(this.snapshot.state, Infinity);
    whole.step();
    this.writeText(whole.text, whole.tag, withBackup || waited);
  }

  // Starts a write in slices of the current records, unless one of them is under way already. One of older records
  // gives way to it, and what was to follow that one follows this one.
  private startSliced(backup: SlicedWrite['backup']): void {
    const current = this.sliced;
    if (current !== null && current.revision === this.revision) {
      current.backup = firstBackup(current.backup, backup);
      return;
    }
    const sliced: SlicedWrite = {
      slices: this.file.slices(this.snapshot.state, fullWriteSliceChars),
      revision: this.revision,
      backup: firstBackup(this.endSliced() ?? 'none', backup),
      timer: null,
    };
    this.sliced = sliced;
    this.stepSliced(sliced);
  }

  // One slice a task. A store no larger than a slice is written within the task that began it, as one write.
  private stepSliced(sliced: SlicedWrite): void {
    sliced.timer = null;
    if (this.sliced !== sliced) return;
    if (!this.running || this.revision !== sliced.revision || this.phaseValue !== 'saving') {
      this.dropSliced();
      return;
    }
    const { slices } = sliced;
    if (!slices.done) {
      slices.step();
      // A long finished text is written in a task of its own: local storage's write cannot be cut.
      if (!slices.done || slices.length > fullWriteSliceChars) {
        sliced.timer = setTimeout(() => this.stepSliced(sliced), 0);
        return;
      }
    }
    this.sliced = null;
    this.writeText(slices.text, slices.tag, sliced.backup === 'later');
    if (sliced.backup === 'now' && this.backupOpen) this.backup.schedule(0);
  }

  // Ends a write in slices; true when the backup file was to follow it, and so must be scheduled again.
  private dropSliced(): boolean {
    const backup = this.endSliced();
    if (backup === 'now' && this.backupOpen && !this.backup.isPending) this.backup.schedule(backupDelayMs);
    return backup !== null && backup !== 'none';
  }

  // Ends a write in slices, if one is under way, and tells what was to follow it.
  private endSliced(): SlicedWrite['backup'] | null {
    const sliced = this.sliced;
    if (sliced === null) return null;
    if (sliced.timer !== null) clearTimeout(sliced.timer);
    this.sliced = null;
    return sliced.backup;
  }

  // A finished full text and its tag to `velora:v1`.
  private writeText(text: string, tag: string, withBackup: boolean): void {
    this.lastText = this.backupOpen ? { text, revision: this.revision } : null;
    const outcome = this.localLocked ? 'failed' : writeLocalOutcome(storeKey, text);
    if (outcome === 'ok') {
      this.base = tag;
      // The journal names the text it was written over; removing it only tidies up.
      removeLocal(journalKey);
      this.journal.clear();
      this.unsaved = false;
      this.lastLocal = 'ok';
      this.clearPause();
      this.setSaveStatus(this.localStatus());
      if (withBackup && this.backupOpen) this.backup.schedule(backupDelayMs);
      return;
    }
    const firstRefusal = this.lastLocal === 'ok';
    this.lastLocal = outcome;
    if (firstRefusal) {
      this.refusedRevision = this.revision;
      this.setSaveStatus('failed');
    }
    // Before the read of the backup file has ended, the file may hold the only copy of the records: leave it.
    if (!this.backupOpen) this.setSaveStatus('failed');
    else if (firstRefusal) this.backup.schedule(0);
    else if (this.fileRevision !== this.revision) this.backup.within(fallbackBackupDelayMs);
  }

  // The text for the backup file, the store's latest. While the journal carries changes, the pause has come: local
  // storage takes the full text first, written in slices, and the file is scheduled again with that same text.
  private takeBackupText(): BackupText | null {
    const revision = this.revision;
    if (this.unsaved && this.lastLocal === 'ok' && this.phaseValue === 'saving') {
      this.startSliced('none');
      // A store larger than a slice is still being written: the file waits for that text.
      if (this.sliced !== null) {
        this.sliced.backup = 'now';
        return null;
      }
    }
    this.fileRevision = revision;
    const last = this.lastText;
    this.lastText = null;
    return { text: last !== null && last.revision === revision ? last.text : this.file.text(this.snapshot.state), revision };
  }

  private backupWritten(taken: BackupText, ok: boolean): void {
    this.fileFailed = !ok;
    if (!ok && this.fileRevision === taken.revision) this.fileRevision = -1;
    if (this.lastLocal === 'ok') {
      this.setSaveStatus(this.localStatus());
      return;
    }
    if (!ok) {
      this.setSaveStatus('failed');
      return;
    }
    // A text taken before the refusal lacks what local storage refused.
    if (taken.revision < this.refusedRevision) return;
    // The file now holds what local storage refused: drop the older local copy (and the journal over it) so the
    // next start reads the file. A locked value is an unusable text that exists nowhere else and stays.
    if (!this.localLocked) {
      removeLocal(storeKey);
      removeLocal(journalKey);
      this.base = null;
      this.journal.clear();
    }
    this.setSaveStatus('backup-only');
  }

  // Outside the shell there is no backup file: the first-run content is saved at once, unless an unusable stored
  // text finds no room beside it; then it stays where it is and this run keeps its records in memory.
  private openFirstRun(): void {
    if (this.unusableText !== null && !setAsideLocally(this.unusableText)) this.localLocked = true;
    this.writeFull(false);
  }

  // Inside the shell with nothing usable in local storage: keep an unusable text first, then learn from the backup
  // file whether records exist. Only when the read has ended does the store save; if it never ends, nothing is saved.
  private async openFromBackup(): Promise<void> {
    if (this.unusableText !== null) {
      if (await writeUnusableFile(this.unusableText)) removeLocal(storeKey);
      else if (!setAsideLocally(this.unusableText)) this.localLocked = true;
    }
    const read = await this.readBackupPatiently();
    if (!this.running) return;
    if (read.kind === 'failed') {
      this.enter('unread');
      this.setSaveStatus('unread');
      return;
    }
    const file = read.kind === 'text' && read.text ? parseStoreObject(read.text) : null;
    // A file that holds no records (cut short, say) may still be all that is left of them: it is never written
    // over, and the start says where it went.
    if (read.kind === 'text' && read.text && !(file && collectionNames.some((name) => Array.isArray(file[name])))) {
      const name = await setAsideBackupFile(this.now());
      if (!this.running) return;
      if (name === null) this.fileLocked = true;
      else this.snapshot = { ...this.snapshot, setAsideFile: name };
      this.emit();
    }
    this.enter('saving');
    const changes = this.revision;
    // The start's Trash purge ran on the first-run content; the file's notes get it too, or a store kept in the
    // file alone (local storage refusing it) would never have its Trash purged.
    if (file) this.apply((state) => purgedTrash(restoredState(state, file), this.now()), true);
    // No file, an unusable one or one that changed nothing: the first-run content (with any change made
    // meanwhile) goes to local storage; the file is first written after the next change.
    if (this.revision === changes) this.writeFull(false);
  }

  private async readBackupPatiently(): Promise<BackupRead> {
    const patience = setTimeout(() => {
      if (this.phaseValue === 'finding') this.setSaveStatus('unread');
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
    this.heartbeat.sync(this.running && this.loaded !== null && this.loaded.state.timer.startedAt !== null);
  }
}
