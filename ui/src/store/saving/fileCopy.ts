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
import { warmBodyTags } from './bodySplice';
import { JournalChanges, journalMark, type LineLinks } from './journal';
import { appendJournalFile, resetJournalFile, writeBackupFile } from './persistence';
import { collectionsDiffer, type StoreFileWriter } from './storeFile';
import type { StoreData } from '../types';

// Where the copy is, as the status reads it:
//   closed   not open: outside the shell, or the read of the data folder at start has not ended
//   behind   the folder has no text of ours to add to: the whole text goes at the next pause
//   writing  a change is on its way to the folder
//   kept     the files hold every change
//   refused  the folder refused the last write; it is tried again every few seconds
//   locked   the backup file holds a text that is no records and could not be set aside: it is never written
export type FileState = 'closed' | 'behind' | 'writing' | 'kept' | 'refused' | 'locked';

// A whole write under way: the tag of its text, every line sent since it began (they name it too), and the write.
interface WholeWrite {
  tag: string;
  lines: string[];
  done: Promise<void>;
}

// A refused write waiting to be tried again; no timer while the copy is stopped, flushing, or trying now.
interface Retry {
  timer: ReturnType<typeof setTimeout> | null;
}

// Where the copy is, with what only that state has. `append` is the journal line on its way, if any.
//   writing  the journal lags the records; with no append, the next one waits for the copy to run again
//   whole    the backup file is being replaced (`first`: the folder holds nothing of what it brings, having no text
//            of ours or lacking a change no line can say); lines still go to the journal meanwhile, and a refusal of
//            one of them (`refused`) outlives the whole write only if that write fails too
type Phase =
  | { name: 'closed' }
  | { name: 'locked' }
  | { name: 'behind' }
  | { name: 'kept' }
  | { name: 'writing'; append: Promise<void> | null }
  | { name: 'whole'; write: WholeWrite; first: boolean; append: Promise<void> | null; refused: Retry | null }
  | { name: 'refused'; retry: Retry; append: Promise<void> | null };

type PhaseName = Phase['name'];

export type FileEvent =
  | 'opened'
  | 'lock'
  | 'changed'
  | 'lag'
  | 'caughtUp'
  | 'appendStarted'
  | 'appendDone'
  | 'appendRefused'
  | 'wholeStarted'
  | 'wholeDone'
  | 'wholeRefused';

// Every move the copy makes: from a state, by an event, to one of these.
export const fileMoves: Readonly<Record<PhaseName, Partial<Record<FileEvent, readonly PhaseName[]>>>> = {
  closed: { opened: ['kept', 'behind'], lock: ['locked'] },
  locked: {},
  // A store's first change with no text of ours in the folder.
  behind: { wholeStarted: ['whole'] },
  kept: { changed: ['behind'], lag: ['writing'], appendStarted: ['writing'], wholeStarted: ['whole'] },
  writing: { appendStarted: ['writing'], appendDone: ['kept', 'writing'], appendRefused: ['refused'], caughtUp: ['kept'], wholeStarted: ['whole'] },
  whole: {
    appendStarted: ['whole'],
    appendDone: ['whole'],
    appendRefused: ['whole'],
    wholeDone: ['kept', 'writing'],
    wholeRefused: ['kept', 'writing', 'refused'],
  },
  refused: { appendStarted: ['refused'], appendDone: ['kept', 'writing'], appendRefused: ['refused'], wholeStarted: ['whole'] },
};

const retryOf = (phase: Phase): Retry | null =>
  phase.name === 'refused' ? phase.retry : phase.name === 'whole' ? phase.refused : null;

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
  private phase: Phase = { name: 'closed' };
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
  // The journal file may end inside a line (a refused append, or found so at the start): the next one starts on a
  // line of its own.
  private mayBeTorn = false;
  private running = false;
  private wroteValue = false;
  // Flushes under way: while there is one, the page may end at any moment and a whole write hurries.
  private flushing = 0;
  // A start from the folder writes the records it read back once, as every start writes what it opened.
  private rewriteOnce = false;
  private readonly hurry = () => this.flushing > 0;
  // The line that wrote each long body, which the next line's splices name.
  private readonly links: LineLinks = new WeakMap();

  constructor(
    private readonly source: FileSource,
    private readonly writer: StoreFileWriter,
    private readonly onChange: () => void,
  ) {}

  get state(): FileState {
    const phase = this.phase;
    if (phase.name !== 'whole') return phase.name;
    if (phase.refused !== null) return 'refused';
    // Over a text of ours with the journal caught up, the folder already holds every change.
    return phase.first || phase.append !== null ? 'writing' : 'kept';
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
    const state = this.state;
    return this.base !== null && state !== 'closed' && state !== 'locked' && state !== 'refused';
  }

  // Whether the next pause has a whole text to write here.
  get wantsWhole(): boolean {
    const name = this.phase.name;
    if (name === 'closed' || name === 'locked' || name === 'whole') return false;
    if (this.base === null) return this.lacksRecords;
    return (this.lines > 0 || this.rewriteOnce) && retryOf(this.phase) === null;
  }

  private get appending(): Promise<void> | null {
    const phase = this.phase;
    return phase.name === 'writing' || phase.name === 'whole' || phase.name === 'refused' ? phase.append : null;
  }

  private get wholeWrite(): Promise<void> | null {
    return this.phase.name === 'whole' ? this.phase.write.done : null;
  }

  // The only place the state changes. A retry the new state does not carry on is dropped with its timer.
  private move(event: FileEvent, next: Phase): void {
    const from = this.phase;
    if (!fileMoves[from.name][event]?.includes(next.name)) throw new Error(`file copy: ${event} does not move ${from.name} to ${next.name}`);
    const was = this.state;
    const retry = retryOf(from);
    this.phase = next;
    if (retry !== null && retry !== retryOf(next) && retry.timer !== null) {
      clearTimeout(retry.timer);
      retry.timer = null;
    }
    if (this.state !== was) this.onChange();
  }

  // Where the copy goes once nothing of a whole write or refusal holds it: the line still on its way, the changes
  // the journal lacks, or nothing left to write.
  private caughtUpOr(append: Promise<void> | null): Phase {
    if (append !== null) return { name: 'writing', append };
    if (this.kept !== null && collectionsDiffer(this.kept, this.source.current().data)) return { name: 'writing', append: null };
    return { name: 'kept' };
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
    this.move('opened', found || !lacksRecords ? { name: 'kept' } : { name: 'behind' });
    this.pump();
  }

  lock(): void {
    this.move('lock', { name: 'locked' });
  }

  start(): void {
    this.running = true;
    const retry = retryOf(this.phase);
    if (retry !== null && retry.timer === null) this.armRetry(retry);
    this.pump();
  }

  stop(): void {
    this.running = false;
    this.clearRetry();
  }

  private clearRetry(): void {
    const retry = retryOf(this.phase);
    if (retry?.timer == null) return;
    clearTimeout(retry.timer);
    retry.timer = null;
  }

  // A change of the collections: on its way at once.
  changed(): void {
    this.lacksRecords = true;
    this.pump();
  }

  // Sends the changes the journal file lacks, one append at a time; a change made meanwhile goes with the next.
  private pump(): void {
    const phase = this.phase;
    if (!this.running || phase.name === 'closed' || phase.name === 'locked') return;
    if (this.appending !== null || retryOf(phase)?.timer != null) return;
    if (this.base === null || this.kept === null) {
      if (phase.name === 'kept' && this.lacksRecords) this.move('changed', { name: 'behind' });
      return;
    }
    const { data, revision } = this.source.current();
    if (!collectionsDiffer(this.kept, data)) {
      if (phase.name === 'writing') this.move('caughtUp', { name: 'kept' });
      return;
    }
    const changes = new JournalChanges();
    if (!changes.record(this.kept, data)) {
      // Repeated ids cannot be said by id: the whole text goes now, though the journal lags, since no line can
      // bring it up to date.
      this.writeWhole(this.source.fullText(), true);
      if (this.phase.name === 'kept') this.move('lag', { name: 'writing', append: null });
      return;
    }
    const bases = phase.name === 'whole' ? [this.base, phase.write.tag] : this.base;
    const line = `${this.mayBeTorn ? '\n' : ''}${changes.text(bases, revision, (record) => this.writer.recordText(record), this.links)}\n`;
    warmBodyTags(changes.edited());
    if (phase.name === 'whole') phase.write.lines.push(line);
    const append = appendJournalFile(line).then((ok) => this.appended(ok, line, data, revision));
    if (phase.name === 'whole' || phase.name === 'refused') this.move('appendStarted', { ...phase, append });
    else this.move('appendStarted', { name: 'writing', append });
  }

  // The folder's answer to one journal line.
  private appended(ok: boolean, line: string, data: StoreData, revision: number): void {
    const phase = this.phase;
    if (phase.name !== 'writing' && phase.name !== 'whole' && phase.name !== 'refused') throw new Error(`file copy: an append ended in ${phase.name}`);
    if (ok) {
      this.kept = data;
      this.heldValue = revision;
      this.lines++;
      this.lineChars += line.length;
      this.mayBeTorn = false;
      this.wroteValue = true;
      this.move('appendDone', phase.name === 'whole' ? { ...phase, append: null, refused: null } : this.caughtUpOr(null));
      // A whole write starts only once the journal holds every change, so it can begin between two keys.
      if (this.overBound() && !collectionsDiffer(data, this.source.current().data)) this.writeWhole(this.source.fullText());
    } else {
      this.mayBeTorn = true;
      const retry = retryOf(phase) ?? { timer: null };
      if (phase.name === 'whole') this.move('appendRefused', { ...phase, append: null, refused: retry });
      else this.move('appendRefused', { name: 'refused', retry, append: null });
      if (this.running && retry.timer === null) this.armRetry(retry);
    }
    this.pump();
  }

  // Whether the journal has passed its bound and has caught up with the records, so a whole write may start.
  private overBound(): boolean {
    if (this.base === null || this.phase.name === 'whole' || this.appending !== null) return false;
    return this.lines >= journalLineBound || this.lineChars > Math.max(journalCharsFloor, taggedLength(this.base) * journalShareBound);
  }

  private armRetry(retry: Retry): void {
    retry.timer = setTimeout(() => {
      retry.timer = null;
      if (this.base === null) this.writeWhole(this.source.fullText());
      else this.pump();
    }, fileRetryMs);
  }

  // The backup file replaced by the whole text of the records (built at a pause, or now). While the journal file
  // lags behind the records, it catches up first: a text taken then would leave lines that name it incomplete.
  // `unsayable`: the change the journal lacks cannot be said as a line, so only this text brings the folder up to it.
  writeWhole(whole: WholeText, unsayable = false): void {
    const phase = this.phase;
    if (phase.name === 'closed' || phase.name === 'locked' || phase.name === 'whole') return;
    if (this.base !== null && (this.appending !== null || (!unsayable && (this.kept === null || collectionsDiffer(this.kept, whole.data))))) return;
    const write: WholeWrite = { tag: whole.tag, lines: [], done: Promise.resolve() };
    // The journal says which change the new text holds before the text may take the backup file's place: a stop
    // between the rename and the journal's fresh start still leaves the number beside it.
    const mark = journalMark(whole.tag, whole.revision);
    const marked = appendJournalFile(`${this.mayBeTorn ? '\n' : ''}${mark}`).then((ok) => {
      if (ok) this.mayBeTorn = false;
      return ok;
    });
    write.done = marked.then((ok) => (ok ? writeBackupFile(whole.text, this.hurry) : false)).then((ok) => this.wholeEnded(whole, mark, ok));
    const refused = phase.name === 'refused' ? phase.retry : null;
    this.move('wholeStarted', { name: 'whole', write, first: this.base === null || unsayable, append: null, refused });
  }

  // The folder's answer to a whole write.
  private wholeEnded(whole: WholeText, mark: string, ok: boolean): void {
    const phase = this.phase;
    if (phase.name !== 'whole') throw new Error(`file copy: a whole write ended in ${phase.name}`);
    const taken = phase.write;
    if (ok) {
      this.wroteValue = true;
      this.rewriteOnce = false;
      if (phase.first) {
        this.kept = whole.data;
        this.heldValue = whole.revision;
      }
      this.base = whole.tag;
      // The lines sent since the text was taken name it too: they stay, the older ones go.
      this.lines = taken.lines.length;
      this.lineChars = taken.lines.reduce((sum, line) => sum + line.length, 0);
      this.mayBeTorn = false;
      void resetJournalFile(mark + taken.lines.join('')).then((reset) => {
        if (!reset) this.lines = Math.max(this.lines, 1);
      });
      this.move('wholeDone', this.caughtUpOr(phase.append));
    } else if (phase.first) {
      // Nothing in the folder holds the records, or the change it lacks.
      const retry = phase.refused ?? { timer: null };
      this.move('wholeRefused', { name: 'refused', retry, append: null });
      if (this.running && retry.timer === null) this.armRetry(retry);
    } else {
      // The backup file keeps its text and the journal over it every change sent: only a refused line still waits.
      this.move('wholeRefused', phase.refused !== null ? { name: 'refused', retry: phase.refused, append: phase.append } : this.caughtUpOr(phase.append));
    }
    this.pump();
  }

  // Before the page may end: every change into the journal file, then the backup file whole when the journal
  // holds any; a whole write under way hurries (the rest of it goes at once). Resolves once the folder has
  // answered every write.
  async flush(): Promise<void> {
    this.flushing++;
    try {
      this.clearRetry();
      for (let round = 0; round < 3; round++) {
        if (this.wholeWrite !== null) await this.wholeWrite;
        this.pump();
        if (this.appending !== null) await this.appending;
        if (this.wantsWhole) {
          this.writeWhole(this.source.fullText());
          if (this.wholeWrite !== null) await this.wholeWrite;
        }
        if (this.appending === null && this.wholeWrite === null) break;
      }
      if (this.appending !== null) await this.appending;
    } finally {
      this.flushing--;
      const retry = retryOf(this.phase);
      if (retry !== null && this.running && retry.timer === null) this.armRetry(retry);
    }
  }
}
