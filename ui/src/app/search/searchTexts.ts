// The global search's lower-cased plain texts, one per note, kept by id and update time (and the body itself, since a
// restored file may bring another body under the same stamp). They are built a slice at a time after the frames
// once the records are open, so the first key in the search finds them ready instead of turning thousands of bodies
// of HTML into text while the user waits. Each text is the store's shared one (noteText), which the note list's
// search and the backlinks read too: made once for all of them, and held here without a copy.
import { noteLowerText } from '../../store/records/noteText';
import type { Note } from '../../store/types';

interface Entry {
  updated: number;
  body: string;
  lower: string;
}

const bodyOf = (note: Note): string => (typeof note.body === 'string' ? note.body : '');

// Only these notes are searched by their text (searchEverything): the others' texts would never be read.
export const searchedByText = (note: Note): boolean => !note.deleted && !note.archived && !note.locked;

export class SearchTexts {
  private readonly entries = new Map<string, Entry>();

  private fresh(note: Note): Entry | null {
    const found = this.entries.get(note.id);
    return found && found.updated === note.updated && found.body === bodyOf(note) ? found : null;
  }

  // Made now when it is not ready: a note changed since its slice, or a key before the build reached it.
  lowerOf(note: Note): string {
    const found = this.fresh(note);
    if (found) return found.lower;
    const lower = noteLowerText(note);
    this.entries.set(note.id, { updated: note.updated, body: bodyOf(note), lower });
    return lower;
  }

  // Whether the text had to be made.
  build(note: Note): boolean {
    if (this.fresh(note)) return false;
    this.lowerOf(note);
    return true;
  }

  // Drops the texts of notes that are gone or no longer searched by their text.
  keepOnly(notes: readonly Note[]): void {
    const kept = new Set(notes.filter(searchedByText).map((note) => note.id));
    for (const id of this.entries.keys()) if (!kept.has(id)) this.entries.delete(id);
  }

  get size(): number {
    return this.entries.size;
  }
}

// A slice is handed the time it has left, in ms.
type Slice = (remaining: () => number) => void;

// Time one slice may take when the engine does not tell its idle time.
const frameSliceMs = 6;

// Runs `run` once the next frame is out (a frame callback, then a message, handled after that frame is painted), so
// a slice never stands between a key and the frame that shows it. Returns a cancel function.
export function afterFrame(run: Slice): () => void {
  let cancelled = false;
  const frame = requestAnimationFrame(() => {
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      channel.port1.close();
      if (cancelled) return;
      const end = performance.now() + frameSliceMs;
      run(() => end - performance.now());
    };
    channel.port2.postMessage(null);
  });
  return () => {
    cancelled = true;
    cancelAnimationFrame(frame);
  };
}

// In the engine's idle time where it has one (a quiet page gives long periods, a key or a frame ends them), else
// after the next frame.
export function whenIdle(run: Slice): () => void {
  if (typeof requestIdleCallback !== 'function') return afterFrame(run);
  const handle = requestIdleCallback((deadline) => run(() => deadline.timeRemaining()));
  return () => cancelIdleCallback(handle);
}

export interface SliceOptions {
  // When the next slice of a walk runs.
  schedule?: (run: Slice) => () => void;
  // When a walk after a change starts.
  settle?: (run: () => void) => () => void;
}

// A change to the notes is walked over once the user has paused this long: typing into a note changes the list on
// every key, and the text of a large note takes longer to make than a frame.
export const settleMs = 1000;

function afterPause(run: () => void): () => void {
  const timer = setTimeout(run, settleMs);
  return () => clearTimeout(timer);
}

// Builds the texts of the latest list of notes in slices. The first list that holds notes (the records opened) is
// walked at once; a later list once the changes pause. A list that comes during a walk is walked on from the same
// place and then once more from the start, so a note changed meanwhile gets its new text; the texts already made
// only cost a look-up. At the end of every walk the texts of notes that are gone are dropped.
export class SliceBuild {
  private notes: readonly Note[] = [];
  private index = 0;
  private walking = false;
  private again = false;
  private walkedOnce = false;
  private cancel: (() => void) | null = null;
  private readonly schedule: (run: Slice) => () => void;
  private readonly settle: (run: () => void) => () => void;

  constructor(
    private readonly texts: SearchTexts,
    { schedule = whenIdle, settle = afterPause }: SliceOptions = {},
  ) {
    this.schedule = schedule;
    this.settle = settle;
  }

  follow(notes: readonly Note[]): void {
    if (notes === this.notes && (this.walking || this.cancel)) return;
    this.notes = notes;
    if (this.walking) {
      this.again = true;
      return;
    }
    this.cancel?.();
    this.index = 0;
    this.walking = !this.walkedOnce;
    this.cancel = this.walkedOnce ? this.settle(this.start) : this.schedule(this.slice);
  }

  // A walk is under way or waits to start.
  get running(): boolean {
    return this.cancel !== null;
  }

  stop(): void {
    this.cancel?.();
    this.cancel = null;
    this.walking = false;
    this.again = false;
  }

  private readonly start = (): void => {
    this.walking = true;
    this.cancel = this.schedule(this.slice);
  };

  private readonly slice = (remaining: () => number): void => {
    this.cancel = null;
    const notes = this.notes;
    while (this.index < notes.length) {
      const note = notes[this.index++];
      // A made text counts against the slice's time; a look-up is cheap enough to need no clock.
      if (searchedByText(note) && this.texts.build(note) && remaining() <= 0) break;
    }
    if (this.index < notes.length) {
      this.cancel = this.schedule(this.slice);
      return;
    }
    this.texts.keepOnly(notes);
    this.walking = false;
    if (notes.length > 0) this.walkedOnce = true;
    this.index = 0;
    if (this.again) {
      this.again = false;
      this.cancel = this.settle(this.start);
    }
  };
}
