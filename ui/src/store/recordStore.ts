// The live store behind StoreProvider: holds the state, applies operations, tells its listeners, and hands each
// change to the copies that keep it (saving/saveCopies.ts), the one door to them. The records are read once the
// start has found where they are (saving/storeStart.ts); until then the window shows that they are opening, and a
// change made meanwhile is laid over the records once they are there. What the status bar says follows from the
// copies' facts (saving/saveStatus.ts).
import { isDesktopShell } from '../desktop/shell';
import { onQuitRequest } from '../desktop/quitRequests';
import { onStorageHealth, storageUnwritable } from '../desktop/storageHealth';
import { firstRunData } from './records/firstRun';
import { storeKey } from './saving/persistence';
import { readLocal } from '../desktop/localStore';
import { SaveCopies, type CopiesPlan } from './saving/saveCopies';
import { saveStatus } from './saving/saveStatus';
import { collectionsDiffer, dataOf, restoredState, StoreFileWriter } from './saving/storeFile';
import {
  openedState,
  openingState,
  openWhenWanted,
  phaseMoves,
  purgedTrash,
  startFromFolder,
  startFromLocal,
  newerCopy,
  type StorePhase,
} from './saving/storeStart';
import { TimerHeartbeat } from './records/timerHeartbeat';
import { tickTimer } from './records/timerOperations';
import { ClockWatch } from './records/clockWatch';
import { saveTimer, timerAcrossMove } from './records/timerState';
import type { SaveStatus, StoreData, StoreState } from './types';

export interface StoreSnapshot {
  state: StoreState;
  saveStatus: SaveStatus;
  // The name a backup file that could not be read as records was moved to at this start.
  setAsideFile: string | null;
  // The stored records are not open yet: the window shows that they are opening.
  opening: boolean;
  // The data folder could not be read: this run opens no records, and the window says what the user can do.
  unreadable: boolean;
}

export interface RecordStoreOptions {
  now?: () => number;
  // The page's monotonic clock (performance.now), against which a moved wall clock is told apart.
  monotonic?: () => number;
  // When the start opens the stored records; by default once a screen behind the lock asks for them, or a moment
  // after the lock screen is up (storeStart.ts). Gives the way to ask sooner.
  openWhen?: (open: () => void) => { want: () => void } | void;
}

type Operation = (state: StoreState) => StoreState;

export class RecordStore {
  private snapshotValue: StoreSnapshot;
  private readonly listeners = new Set<() => void>();
  private readonly copies: SaveCopies;
  private readonly now: () => number;
  private readonly openWhen: NonNullable<RecordStoreOptions['openWhen']>;
  private readonly heartbeat: TimerHeartbeat;
  private readonly clock: ClockWatch;
  private readonly inShell = isDesktopShell();

  private phaseValue: StorePhase = 'new';
  private revision = 0;
  // The change count when the records were opened: the start's own writes are no change of the user's.
  private openedAt = 0;
  // Changes made before the records were open, laid over them once they are, and the stopwatch before the first.
  private queued: { operation: Operation; full: boolean }[] = [];
  private timerBeforeQueue: StoreState['timer'] | null = null;
  private readTrouble = false;
  private wanted: (() => void) | null = null;
  // Taken down by its owner (React's unmount); a later start resumes the timers.
  private running = false;
  private keptWaiters = new Set<{ revision: number; done: (kept: boolean) => void }>();
  private readonly detach: (() => void)[] = [];

  constructor(options: RecordStoreOptions = {}) {
    this.now = options.now ?? Date.now;
    this.openWhen = options.openWhen ?? openWhenWanted;
    this.snapshotValue = { state: openingState(this.now()), saveStatus: 'saved', setAsideFile: null, opening: true, unreadable: false };
    const host = { current: () => this.current(), saving: () => this.phaseValue === 'saving' };
    this.copies = new SaveCopies(host, new StoreFileWriter(), this.inShell, () => this.refresh());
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
    if (steadyNow !== now && this.phaseValue === 'saving') {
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

  // Whether the store writes changes now (the records are open and saving).
  get saving(): boolean {
    return this.phaseValue === 'saving';
  }

  getSnapshot = (): StoreSnapshot => this.snapshotValue;

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  // A screen behind the lock needs the records: they open now rather than after the lock screen's delay.
  wantRecords(): void {
    this.wanted?.();
  }

  // The first start finds the records; a start after a stop (React's remount in development) only resumes.
  start(): void {
    this.running = true;
    this.copies.start();
    this.listen();
    if (this.phaseValue === 'new') {
      this.enter('waiting');
      // Nothing stored outside the shell: the first-run content is small and goes to local storage at once. Any
      // stored text, and the data folder inside the shell, wait until the lock screen is up.
      if (this.queued.length > 0 || (!this.inShell && !readLocal(storeKey))) this.open();
      else this.wanted = this.openWhen(() => this.open())?.want ?? null;
    }
    this.syncHeartbeat();
  }

  stop(): void {
    this.running = false;
    this.copies.stop();
    for (const undo of this.detach.splice(0)) undo();
    this.syncHeartbeat();
  }

  // Writes what is pending before the page may end: the full text to local storage now, every change to the data
  // folder and its backup file whole; the promise ends once the folder has answered.
  flush(): Promise<void> {
    return this.copies.flush();
  }

  // Resolves true once every change made so far is in a copy that keeps it, false when that takes longer than
  // `limitMs` (the data folder refusing, say).
  whenKept(limitMs: number): Promise<boolean> {
    const revision = this.revision;
    if (this.phaseValue === 'saving' && this.copies.facts().kept >= revision) return Promise.resolve(true);
    return new Promise((resolve) => {
      const waiter = {
        revision,
        done: (kept: boolean) => {
          clearTimeout(timer);
          this.keptWaiters.delete(waiter);
          resolve(kept);
        },
      };
      const timer = setTimeout(() => waiter.done(false), limitMs);
      this.keptWaiters.add(waiter);
    });
  }

  // Whether a change made in this run is in no copy that keeps it.
  hasUnkeptChanges(): boolean {
    if (this.phaseValue !== 'saving') return this.queued.length > 0;
    return this.revision > this.openedAt && this.copies.facts().kept < this.revision;
  }

  // Applies an operation; `full` writes the whole text at once (a restore or an import replaces everything).
  apply(operation: Operation, full = false): void {
    if (this.phaseValue === 'saving') return this.applyOpen(operation, full);
    // Before the records are open every operation waits for them, in order, and is laid over them once they are
    // there; meanwhile the window shows its effect on what it holds (the stopwatch, say).
    const before = this.snapshotValue.state;
    if (this.queued.length === 0) this.timerBeforeQueue = before.timer;
    this.queued.push({ operation, full });
    const after = operation(before);
    if (after !== before) {
      this.setState(after, before);
      this.emit();
    }
    // A change before the records are open needs them now.
    if (this.phaseValue === 'waiting') this.open();
  }

  private applyOpen(operation: Operation, full: boolean): void {
    const before = this.snapshotValue.state;
    const after = operation(before);
    if (after === before) return;
    this.setState(after, before);
    if (collectionsDiffer(before, after)) {
      try {
        this.changed(before, after, full);
      } catch (error) {
        // A change whose save threw is taken back, so what is shown is what is kept and the next change can be
        // saved; the next change writes the full text, whatever the journal held in memory.
        this.snapshotValue = { ...this.snapshotValue, state: before };
        this.copies.changeThrew();
        this.emit();
        throw error;
      }
    }
    this.emit();
  }

  private setState(after: StoreState, before: StoreState): void {
    this.snapshotValue = { ...this.snapshotValue, state: after };
    if (after.timer !== before.timer) {
      saveTimer(after.timer);
      this.syncHeartbeat();
    }
  }

  private enter(next: StorePhase): void {
    if (!phaseMoves[this.phaseValue].includes(next)) throw new Error(`record store: no way from ${this.phaseValue} to ${next}`);
    this.phaseValue = next;
    this.refresh();
  }

  private current(): { data: StoreData; revision: number } {
    return { data: this.snapshotValue.state, revision: this.revision };
  }

  private emit(): void {
    for (const listener of this.listeners) listener();
  }

  // The status, and the waiters for kept changes, after any copy or the start moved on.
  private refresh(): void {
    const facts = this.copies.facts();
    const status = saveStatus({
      phase: this.phaseValue,
      readTrouble: this.readTrouble,
      inShell: this.inShell,
      local: facts.local,
      file: facts.file,
      unwritable: storageUnwritable() && !facts.fileWrote,
      pending: this.revision > this.openedAt && facts.kept < this.revision,
    });
    const opening = this.phaseValue !== 'saving';
    const unreadable = this.phaseValue === 'unread';
    if (status !== this.snapshotValue.saveStatus || opening !== this.snapshotValue.opening || unreadable !== this.snapshotValue.unreadable) {
      this.snapshotValue = { ...this.snapshotValue, saveStatus: status, opening, unreadable };
      this.emit();
    }
    if (this.keptWaiters.size > 0 && this.phaseValue === 'saving') {
      const kept = facts.kept;
      for (const waiter of [...this.keptWaiters]) if (waiter.revision <= kept) waiter.done(true);
    }
  }

  private listen(): void {
    if (this.detach.length > 0 || typeof window === 'undefined') return;
    const flushNow = () => void this.flush();
    // A hidden page (the window closed to the tray) runs on: only the full text goes to local storage at once.
    const onHidden = () => {
      if (document.visibilityState === 'hidden') this.copies.writeLocalNow();
    };
    window.addEventListener('pagehide', flushNow);
    document.addEventListener('visibilitychange', onHidden);
    this.detach.push(
      () => window.removeEventListener('pagehide', flushNow),
      () => document.removeEventListener('visibilitychange', onHidden),
      onQuitRequest(() => this.flush()),
      onStorageHealth(() => this.refresh()),
    );
  }

  // Opens the stored records where the start finds them (saving/storeStart.ts). Outside the shell local storage is
  // all and is read at once; inside it the data folder is read too, and the records open from the copy holding the
  // newest change once that read has ended.
  private open(): void {
    if (this.phaseValue !== 'waiting') return;
    this.wanted = null;
    const found = startFromLocal(this.inShell);
    if (this.inShell && found.kind !== 'first-run') {
      this.enter('reading');
      void this.openFromFolder(found.kind === 'folder' ? found.unusable : null, found.kind === 'local' ? found : null);
      return;
    }
    if (found.kind === 'local') {
      this.revision = found.seq;
      this.opened(found.data, null);
      this.copies.open({ local: 'kept', file: { kind: 'none' }, write: 'sliced' }, () => this.replayQueued());
      return;
    }
    this.opened(firstRunData(this.now()), null);
    this.copies.open({ local: found.kind === 'first-run' && found.localLocked ? 'locked' : 'behind', file: { kind: 'none' }, write: 'local-now' }, () =>
      this.replayQueued(),
    );
  }

  // Only when the data folder's read has ended does the store save; if it never ends, nothing is.
  private async openFromFolder(unusable: string | null, local: { data: StoreData; seq: number } | null): Promise<void> {
    const read = await startFromFolder(unusable, this.now, () => {
      if (this.readTrouble) return;
      this.readTrouble = true;
      this.refresh();
    });
    if (!this.running) return;
    const pick = newerCopy(local?.seq ?? null, read);
    if (read.kind === 'failed' || pick === 'unread') {
      this.enter('unread');
      return;
    }
    // Numbers go on from the newest change either copy holds.
    this.revision = Math.max(local?.seq ?? 0, read.kind === 'records' ? read.seq : 0);
    if (pick === 'local' && local !== null) {
      this.opened(local.data, read.setAside);
      // The folder holds older records (or none): it takes the opened ones soon, whole.
      const file: CopiesPlan['file'] = read.kind === 'none' && read.locked ? { kind: 'locked' } : { kind: 'lacks', records: true };
      this.copies.open({ local: 'kept', file, write: 'sliced' }, () => this.replayQueued());
      return;
    }
    const first = openedState(firstRunData(this.now()), this.snapshotValue.state.timer);
    let file: CopiesPlan['file'];
    if (read.kind === 'records') {
      const restored = restoredState(first, read.file);
      // The folder holds these records; the start's Trash purge is the first change written to it.
      this.opened(restored, read.setAside);
      file = { kind: 'found', tag: read.tag, data: dataOf(restored), lines: read.lines, revision: this.revision, torn: read.torn };
    } else {
      this.opened(first, read.setAside);
      file = read.locked ? { kind: 'locked' } : { kind: 'lacks', records: false };
    }
    // Local storage takes the records now; the folder, which holds them, has them written back at the pause.
    this.copies.open({ local: read.localLocked ? 'locked' : 'behind', file, write: 'sliced' }, () => this.replayQueued());
  }

  // The records are there: the state becomes theirs (purged of old Trash), with the stopwatch as it stood before
  // any change made meanwhile.
  private opened(data: StoreData, setAsideFile: string | null): void {
    const timer = this.timerBeforeQueue ?? this.snapshotValue.state.timer;
    const state = purgedTrash(openedState(data, timer), this.now());
    saveTimer(state.timer);
    this.snapshotValue = { ...this.snapshotValue, state, setAsideFile };
    this.enter('saving');
    this.syncHeartbeat();
  }

  private replayQueued(): void {
    this.openedAt = this.revision;
    const queued = this.queued.splice(0);
    this.timerBeforeQueue = null;
    for (const { operation, full } of queued) this.applyOpen(operation, full);
    if (queued.length === 0) this.emit();
  }

  // One change of the collections, to each copy.
  private changed(before: StoreState, after: StoreState, full: boolean): void {
    this.revision++;
    this.copies.changed(before, after, this.revision, full);
  }

  private syncHeartbeat(): void {
    this.heartbeat.sync(this.running && this.snapshotValue.state.timer.startedAt !== null);
  }
}
