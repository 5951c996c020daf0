// The data folder's copy of the records, inside the shell: the backup file `data-backup.json`, always a whole
// compact StoreData text, and beside it the journal file `data-journal.jsonl` with the changes since. Each change
// is appended to the journal file at once as one line that holds the changed records (and, when records were added
// or moved, the collection's order of ids), so its cost follows the change, not the store. The backup file is
// written whole when SaveCopies asks (a pause, the start's first text, the page ending), when a change cannot be
// said by id, and when a refused whole write is tried again; the journal file then starts afresh. While the folder
// refuses writes (full, read-only), the copy tries again every few seconds; the changes wait in memory.
//
// Every line names the backup text it applies over. While a whole write is under way, a line names both the old
// text and the new one, so whichever the folder holds when the app ends, the lines over it bring every change.
import { JournalChanges, journalMark } from './journal';
import { appendJournalFile, resetJournalFile, writeBackupFile } from './persistence';
import { collectionsDiffer, type StoreFileWriter } from './storeFile';
import type { StoreData } from '../types';

// Where the copy is:
//   closed   not open: outside the shell, or the read of the data folder at start has not ended
//   behind   the folder has no text of ours to add to: the whole text goes at the next pause
//   writing  a change is on its way to the folder
//   kept     the files hold every change
//   refused  the folder refused the last write; it is tried again every few seconds
//   locked   the backup file holds a text that is no records and could not be set aside: it is never written
export type FileState = 'closed' | 'behind' | 'writing' | 'kept' | 'refused' | 'locked';

export const fileMoves: Readonly<Record<FileState, readonly FileState[]>> = {
  closed: ['behind', 'kept', 'locked'],
  behind: ['writing', 'refused'],
  writing: ['kept', 'behind', 'refused'],
  kept: ['writing', 'behind', 'refused'],
  refused: ['writing', 'kept', 'behind'],
  locked: [],
};

// A refused write is tried again after this long.
export const fileRetryMs = 3000;

// The journal file is kept short, so a start lays few lines over the backup file: once it holds this many lines,
// or more characters than this share of the backup text (a small store's journal may reach the floor first), the
// backup file is written whole as soon as the journal has caught up with the records, pause or not.
export const journalLineBound = 2000;
export const journalShareBound = 0.25;
const journalCharsFloor = 64 * 1024;

// The length of the text a tag names.
const taggedLength = (tag: string) => Number.parseInt(tag, 10) || 0;

export interface FileSource {
  // The store's collections now, and the change they stand at.
  current(): { data: StoreData; revision: number };
  // The whole text of the current records, for a write that cannot wait for the next pause.
  fullText(): WholeText;
}

export interface WholeText {
  text: string;
  tag: string;
  data: StoreData;
  revision: number;
}

export class FileCopy {
  private stateValue: FileState = 'closed';
  // The tag of the backup file's text, when it is one of ours; null: the next write is whole.
  private base: string | null = null;
  // The collections the two files hold together, as of the last write that reached the folder.
  private kept: StoreData | null = null;
  private heldValue = -1;
  // Lines in the journal file since it last started afresh (a start may find some left), and their characters
  // sent in this run.
  private lines = 0;
  private lineChars = 0;
  // A start from local storage, or a change, gives the folder records it lacks while it has no text of ours.
  private lacksRecords = false;
  private appending: Promise<void> | null = null;
  private whole: Promise<void> | null = null;
  // While a whole write is under way: the tag of its text and every line sent since it began.
  private taken: { tag: string; lines: string[] } | null = null;
  private refusedFlag = false;
  // A refused append may have left part of its line; the next one starts on a line of its own.
  private mayBeTorn = false;
  private retryTimer: ReturnType<typeof setTimeout> | null = null;
  private running = false;
  private wroteValue = false;
  // Flushes under way: while there is one, the page may end at any moment and a whole write hurries.
  private flushing = 0;
  // A start from the folder writes the records it read back once, as every start writes what it opened.
  private rewriteOnce = false;
  private readonly hurry = () => this.flushing > 0;

  constructor(
    private readonly source: FileSource,
    private readonly writer: StoreFileWriter,
    private readonly onChange: () => void,
  ) {}

  get state(): FileState {
    return this.stateValue;
  }

  // The latest change the folder holds.
  get held(): number {
    return this.heldValue;
  }

  // Whether a write has reached the folder in this run.
  get wrote(): boolean {
    return this.wroteValue;
  }

  // Whether a change sent now reaches the folder as a journal line: only over a backup text of ours.
  get takesLines(): boolean {
    return this.base !== null && this.stateValue !== 'closed' && this.stateValue !== 'locked' && this.stateValue !== 'refused';
  }

  // Whether the next pause has a whole text to write here.
  get wantsWhole(): boolean {
    if (this.stateValue === 'closed' || this.stateValue === 'locked' || this.whole !== null) return false;
    if (this.base === null) return this.lacksRecords;
    return (this.lines > 0 || this.rewriteOnce) && !this.refusedFlag;
  }

  private enter(next: FileState): void {
    if (next === this.stateValue) return;
    if (!fileMoves[this.stateValue].includes(next)) throw new Error(`file copy: no way from ${this.stateValue} to ${next}`);
    this.stateValue = next;
    this.onChange();
  }

  // `found`: the backup file's tag and the records it holds with its journal file over them, the number of lines
  // in that file, whether it ends inside a line, or null when the folder holds no text of ours. `lacksRecords`:
  // the store's records are not in the folder (a start from local storage), so the first pause writes them.
  open(found: { tag: string; data: StoreData; lines: number; revision: number; torn?: boolean } | null, lacksRecords: boolean): void {
    if (found) {
      this.base = found.tag;
      this.kept = found.data;
      this.lines = found.lines;
      this.heldValue = found.revision;
      this.rewriteOnce = true;
      // A line cut short (a crash or a full disk mid-append) is ended before anything is appended after it.
      this.mayBeTorn = found.torn === true;
    }
    this.lacksRecords = lacksRecords;
    this.stateValue = found || !lacksRecords ? 'kept' : 'behind';
    this.onChange();
    this.pump();
  }

  lock(): void {
    this.enter('locked');
  }

  start(): void {
    this.running = true;
    if (this.refusedFlag && this.retryTimer === null) this.armRetry();
    this.pump();
  }

  stop(): void {
    this.running = false;
    if (this.retryTimer !== null) clearTimeout(this.retryTimer);
    this.retryTimer = null;
  }

  // A change of the collections: on its way at once.
  changed(): void {
    this.lacksRecords = true;
    this.pump();
  }

  // The state that follows from the facts.
  private settle(): void {
    if (this.stateValue === 'closed' || this.stateValue === 'locked') return;
    let next: FileState;
    if (this.refusedFlag) next = 'refused';
    else if (this.base === null) next = this.whole !== null ? 'writing' : this.lacksRecords ? 'behind' : 'kept';
    else if (this.appending !== null || this.kept === null || collectionsDiffer(this.kept, this.source.current().data)) next = 'writing';
    else next = 'kept';
    this.enter(next);
  }

  // Sends the changes the journal file lacks, one append at a time; a change made meanwhile goes with the next.
  private pump(): void {
    if (!this.running || this.stateValue === 'closed' || this.stateValue === 'locked') return;
    if (this.appending !== null || this.retryTimer !== null) return this.settle();
    if (this.base === null || this.kept === null) return this.settle();
    const { data, revision } = this.source.current();
    if (!collectionsDiffer(this.kept, data)) return this.settle();
    const changes = new JournalChanges();
    if (!changes.record(this.kept, data)) {
      // Repeated ids cannot be said by id: the whole text goes now.
      this.writeWhole(this.source.fullText());
      return this.settle();
    }
    const bases = this.taken !== null ? [this.base, this.taken.tag] : this.base;
    const line = `${this.mayBeTorn ? '\n' : ''}${changes.text(bases, revision, (record) => this.writer.recordText(record))}\n`;
    this.taken?.lines.push(line);
    this.appending = appendJournalFile(line).then((ok) => {
      this.appending = null;
      if (ok) {
        this.kept = data;
        this.heldValue = revision;
        this.lines++;
        this.lineChars += line.length;
        this.mayBeTorn = false;
        this.refusedFlag = false;
        this.wroteValue = true;
      } else {
        this.mayBeTorn = true;
        this.refuse();
      }
      // A whole write starts only once the journal holds every change, so it can begin between two keys.
      if (ok && this.overBound() && !collectionsDiffer(data, this.source.current().data)) this.writeWhole(this.source.fullText());
      this.settle();
      this.pump();
    });
    this.settle();
  }

  // Whether the journal has passed its bound and has caught up with the records, so a whole write may start.
  private overBound(): boolean {
    if (this.base === null || this.whole !== null || this.appending !== null) return false;
    return this.lines >= journalLineBound || this.lineChars > Math.max(journalCharsFloor, taggedLength(this.base) * journalShareBound);
  }

  private refuse(): void {
    this.refusedFlag = true;
    if (this.running && this.retryTimer === null) this.armRetry();
  }

  private armRetry(): void {
    this.retryTimer = setTimeout(() => {
      this.retryTimer = null;
      if (this.base === null) this.writeWhole(this.source.fullText());
      else this.pump();
    }, fileRetryMs);
  }

  // The backup file replaced by the whole text of the records (built at a pause, or now). While the journal file
  // lags behind the records, it catches up first: a text taken then would leave lines that name it incomplete.
  writeWhole(whole: WholeText): void {
    if (this.stateValue === 'closed' || this.stateValue === 'locked' || this.whole !== null) return;
    if (this.base !== null && (this.appending !== null || this.kept === null || collectionsDiffer(this.kept, whole.data))) return;
    this.taken = { tag: whole.tag, lines: [] };
    // The journal says which change the new text holds before the text may take the backup file's place: a stop
    // between the rename and the journal's fresh start still leaves the number beside it.
    const mark = journalMark(whole.tag, whole.revision);
    const marked = appendJournalFile(`${this.mayBeTorn ? '\n' : ''}${mark}`).then((ok) => {
      if (ok) this.mayBeTorn = false;
      return ok;
    });
    this.whole = marked.then((ok) => (ok ? writeBackupFile(whole.text, this.hurry) : false)).then((ok) => {
      const taken = this.taken!;
      this.taken = null;
      this.whole = null;
      if (ok) {
        this.wroteValue = true;
        this.rewriteOnce = false;
        if (this.base === null) {
          this.kept = whole.data;
          this.heldValue = whole.revision;
        }
        this.base = whole.tag;
        this.refusedFlag = false;
        // The lines sent since the text was taken name it too: they stay, the older ones go.
        this.lines = taken.lines.length;
        this.lineChars = taken.lines.reduce((sum, line) => sum + line.length, 0);
        this.mayBeTorn = false;
        void resetJournalFile(mark + taken.lines.join('')).then((reset) => {
          if (!reset) this.lines = Math.max(this.lines, 1);
        });
      } else if (this.base === null) {
        // Nothing in the folder holds the records.
        this.refuse();
      }
      this.settle();
      this.pump();
    });
    this.settle();
  }

  // Before the page may end: every change into the journal file, then the backup file whole when the journal
  // holds any; a whole write under way hurries (the rest of it goes at once). Resolves once the folder has
  // answered every write.
  async flush(): Promise<void> {
    this.flushing++;
    try {
      if (this.retryTimer !== null) {
        clearTimeout(this.retryTimer);
        this.retryTimer = null;
      }
      for (let round = 0; round < 3; round++) {
        if (this.whole !== null) await this.whole;
        this.pump();
        if (this.appending !== null) await this.appending;
        if (this.wantsWhole) {
          this.writeWhole(this.source.fullText());
          if (this.whole !== null) await this.whole;
        }
        if (this.appending === null && this.whole === null) break;
      }
      if (this.appending !== null) await this.appending;
    } finally {
      this.flushing--;
      if (this.refusedFlag && this.running && this.retryTimer === null) this.armRetry();
    }
  }
}
