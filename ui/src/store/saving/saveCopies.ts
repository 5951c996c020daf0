// The one door to the copies that keep the records: every change goes to local storage (localCopy.ts) and, inside
// the shell, to the data folder (fileCopy.ts) at once as a journal entry; the whole text follows at the next pause
// (2 s without a change), built in slices (slicedFullText.ts), and before anything can end the page. The start's
// plan says where each copy starts; the rules linking the two copies live here, and so do the facts the status and
// the quit question read.
import { FileCopy, type FileState, type WholeText } from './fileCopy';
import { beyondLocalQuota, LocalCopy, type LocalState } from './localCopy';
import { SlicedFullText } from './slicedFullText';
import { collectionsDiffer, dataOf, type StoreFileWriter } from './storeFile';
import type { StoreData } from '../types';

// The whole text is written once the user has paused this long.
export const fullWritePauseMs = 2000;
// A data folder without a text of ours (a start from local storage, a first run) gets one this long after the last
// change, and this soon after the first at the latest, pause or not: until then it holds none of the changes.
export const folderTextDelayMs = 1500;
export const folderTextLatestMs = 5000;

export interface CopiesHost {
  // The store's records now and the change they stand at.
  current(): { data: StoreData; revision: number };
  // Whether the records are open and saved.
  saving(): boolean;
}

// Where each copy starts, as the start found them.
//   local   kept: it holds the opened records; behind: it lacks them; locked: it holds a text kept nowhere else
//   file    found: the folder's backup text (its tag), the records it holds with the journal over them, the lines in
//           the journal and the change they stand at; lacks: no text of ours, and `records` says whether the store
//           holds records the folder lacks; locked: it is never written; none: outside the shell
//   write   how the opened records first reach the copies that lack them: local storage at once, or in slices
export interface CopiesPlan {
  local: 'kept' | 'behind' | 'locked';
  file:
    | { kind: 'found'; tag: string; data: StoreData; lines: number; revision: number; torn: boolean }
    | { kind: 'lacks'; records: boolean }
    | { kind: 'locked' }
    | { kind: 'none' };
  write: 'local-now' | 'sliced';
}

// What the status and the quit question read of the copies.
export interface CopyFacts {
  local: LocalState;
  file: FileState;
  // The latest change held by a copy that keeps it.
  kept: number;
  // Whether a write has reached the data folder in this run.
  fileWrote: boolean;
}

export class SaveCopies {
  private readonly local: LocalCopy;
  private readonly file: FileCopy;
  private readonly sliced: SlicedFullText;
  private running = false;
  private pauseTimer: ReturnType<typeof setTimeout> | null = null;
  private folderTimer: ReturnType<typeof setTimeout> | null = null;
  // When the folder's first text became due (the first change or the start it waits for).
  private folderDueSince: number | null = null;
  // The last whole text built, for a copy that needs it again before the next change.
  private lastWhole: WholeText | null = null;
  // Whether local storage was sure to refuse these collections' whole text, when last asked.
  private lastRoomCheck: { data: StoreData; sure: boolean } | null = null;

  constructor(
    private readonly host: CopiesHost,
    writer: StoreFileWriter,
    private readonly inShell: boolean,
    onChange: () => void,
  ) {
    this.local = new LocalCopy(writer, onChange);
    let fileWas = 'closed';
    this.file = new FileCopy({ current: () => host.current(), fullText: () => this.fullText() }, writer, () => {
      const refusedBefore = fileWas === 'refused';
      fileWas = this.file.state;
      // The web view keeps its storage in the data folder: what it took while the folder refused may be gone
      // from its files though it still answers with it. With room again, local storage is written afresh.
      if (refusedBefore && this.file.state !== 'refused' && this.inShell) this.rewriteLocal();
      // Once the folder holds what local storage refused, the older local copy goes.
      if (this.inShell) this.local.dropStale(this.file.held);
      onChange();
    });
    this.sliced = new SlicedFullText(writer, (whole, localOnly) => this.wholeBuilt(whole, localOnly));
  }

  // Opens both copies where the start found them, lets `replay` lay the changes made meanwhile over the records,
  // then writes the opened records to the copies that lack them.
  open(plan: CopiesPlan, replay: () => void): void {
    this.local.open(plan.local);
    const file = plan.file;
    if (file.kind === 'found') this.file.open(file, false);
    else if (file.kind === 'lacks') this.file.open(null, file.records);
    else if (file.kind === 'locked') this.file.lock();
    // The folder's records far beyond local storage's room are not built into a text for it now: the pauses try
    // again, once the records may fit.
    const untried = plan.local === 'behind' && file.kind === 'found' && beyondLocalQuota(this.host.current().data);
    if (untried) this.local.refusedUnbuilt(file.revision);
    replay();
    if (plan.write === 'local-now') {
      this.writeLocalNow();
      return;
    }
    if (!untried) this.writeWholeNow(true);
    this.pauseSoon();
    this.folderTextSoon();
  }

  facts(): CopyFacts {
    return { local: this.local.state, file: this.inShell ? this.file.state : 'closed', kept: this.keptRevision(), fileWrote: this.file.wrote };
  }

  // A change whose save threw: the next change writes the full text, whatever the journal held in memory.
  changeThrew(): void {
    this.local.forgetJournal();
  }

  start(): void {
    this.running = true;
    this.file.start();
    if (!this.host.saving()) return;
    this.pauseSoon();
    this.folderTextSoon();
  }

  stop(): void {
    this.running = false;
    this.sliced.stop();
    this.file.stop();
    this.clearPause();
    if (this.folderTimer !== null) clearTimeout(this.folderTimer);
    this.folderTimer = null;
    this.folderDueSince = null;
  }

  // One change of the collections (`revision` is its count), to each copy.
  changed(before: StoreData, after: StoreData, revision: number, full: boolean): void {
    this.sliced.stop();
    // Local storage may wait for the pause only while the folder takes the change as a line at once; a folder
    // without a text of ours (a first start) holds nothing until its first whole write.
    const fileTakes = this.inShell && this.file.takesLines;
    if (!this.local.changed(before, after, revision, full, fileTakes)) this.writeLocalNow(true);
    if (this.inShell) this.file.changed();
    this.pauseSoon();
    this.folderTextSoon();
  }

  // Before the page may end: the full text to local storage now, every change to the data folder and its backup
  // file whole; the promise ends once the folder has answered.
  flush(): Promise<void> {
    this.writeLocalNow();
    return this.file.flush();
  }

  // The latest change held by a copy that keeps it. Inside the shell only the data folder's confirmed writes count:
  // the web view answers local-storage writes before they reach the disk.
  private keptRevision(): number {
    if (this.inShell) return this.file.held;
    return this.local.state === 'kept' ? this.local.held : -1;
  }

  // The full text to local storage at once, when it lacks changes and has not refused (`force`: also then); a
  // write in slices under way gives way to it.
  writeLocalNow(force = false): void {
    if (!this.host.saving() || !this.local.wantsFull || (this.local.state === 'refused' && !force)) return;
    if (this.localSureToRefuse()) return;
    this.sliced.stop();
    const whole = this.fullText();
    this.local.writeFull(whole.text, whole.tag, whole.revision);
  }

  private rewriteLocal(): void {
    if (!this.host.saving() || this.local.state === 'locked') return;
    if (this.localSureToRefuse(true)) return;
    this.sliced.stop();
    const whole = this.fullText();
    this.local.writeFull(whole.text, whole.tag, whole.revision, true);
  }

  // Whether local storage is sure to refuse the whole text of the records now (`afresh`: a write that removes the
  // keys first). Then the copy moves as after a refusal, and no text is built for it: at a store far beyond its
  // room, that text would be a copy of the whole store made for nothing.
  private localSureToRefuse(afresh = false): boolean {
    const { data, revision } = this.host.current();
    // A pause asks when it starts the text and again when the text is built: the same collections, the same answer.
    const last = this.lastRoomCheck;
    const sure = last !== null && !collectionsDiffer(last.data, data) ? last.sure : beyondLocalQuota(data);
    this.lastRoomCheck = { data, sure };
    if (!sure) return false;
    this.local.refusedUnbuilt(revision, afresh);
    return true;
  }

  // The whole text of the records now: the one built last when nothing changed since, else built at once.
  private fullText(): WholeText {
    const { data, revision } = this.host.current();
    const last = this.lastWhole;
    if (last !== null && last.revision === revision) return last;
    this.lastWhole = this.sliced.now(dataOf(data), revision);
    return this.lastWhole;
  }

  // While the data folder has no text of ours, its first whole text follows the last change, as the backup file
  // always has; a stream of changes must not keep pushing it back for long.
  private folderTextSoon(): void {
    if (!this.inShell || !this.running || this.file.state !== 'behind') return;
    const now = Date.now();
    this.folderDueSince ??= now;
    if (this.folderTimer !== null) clearTimeout(this.folderTimer);
    const delay = Math.max(0, Math.min(folderTextDelayMs, this.folderDueSince + folderTextLatestMs - now));
    this.folderTimer = setTimeout(() => {
      this.folderTimer = null;
      this.folderDueSince = null;
      if (this.file.wantsWhole) this.file.writeWhole(this.fullText());
    }, delay);
  }

  private pauseSoon(): void {
    this.clearPause();
    if (!this.running) return;
    this.pauseTimer = setTimeout(() => {
      this.pauseTimer = null;
      this.writeWholeNow(false);
    }, fullWritePauseMs);
  }

  private clearPause(): void {
    if (this.pauseTimer !== null) clearTimeout(this.pauseTimer);
    this.pauseTimer = null;
  }

  // The whole text in slices, begun in this task, for the copies that lack it; a store no larger than a slice is
  // written within this task.
  private writeWholeNow(localOnly: boolean): void {
    if (!this.running) return;
    const local = this.local.wantsFull && !this.localSureToRefuse();
    if (!local && !(this.file.wantsWhole && !localOnly)) return;
    const { data, revision } = this.host.current();
    this.sliced.start(dataOf(data), revision, localOnly);
  }

  // A whole text finished in slices: each copy that lacks it takes it, if nothing changed meanwhile.
  private wholeBuilt(whole: WholeText, localOnly: boolean): void {
    if (!this.running || whole.revision !== this.host.current().revision || !this.host.saving()) return;
    // Built for the folder, the text is still not offered to a local storage sure to refuse it.
    if (this.local.wantsFull && !this.localSureToRefuse()) this.local.writeFull(whole.text, whole.tag, whole.revision);
    if (this.file.wantsWhole && !localOnly) this.file.writeWhole(whole);
  }
}
