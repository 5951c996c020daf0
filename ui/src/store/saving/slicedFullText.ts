// The whole text of the records for a pause, built a slice at a time, one task each, so that a key pressed
// meanwhile waits for one slice. A change stops it (the journals hold that change; the next pause begins again).
import type { WholeText } from './fileCopy';
import type { StoreFileWriter } from './storeFile';
import type { TextInSlices } from './serialize';
import type { StoreData } from '../types';

// The whole text is built this many characters at a time, each slice a task of a few milliseconds.
export const fullWriteSliceChars = 256 * 1024;

export class SlicedFullText {
  private under: {
    slices: TextInSlices;
    data: StoreData;
    revision: number;
    localOnly: boolean;
    timer: ReturnType<typeof setTimeout> | null;
  } | null = null;

  constructor(
    private readonly writer: StoreFileWriter,
    private readonly done: (whole: WholeText, localOnly: boolean) => void,
  ) {}

  // Begins the text of these records, unless the same change's text is under way already; `localOnly` hands it to
  // local storage alone.
  start(data: StoreData, revision: number, localOnly = false): void {
    if (this.under !== null && this.under.revision === revision) {
      this.under.localOnly &&= localOnly;
      return;
    }
    this.stop();
    this.under = { slices: this.writer.slices(data, fullWriteSliceChars), data, revision, localOnly, timer: null };
    this.step();
  }

  stop(): void {
    if (this.under?.timer != null) clearTimeout(this.under.timer);
    this.under = null;
  }

  // The same text at once, in one pass.
  now(data: StoreData, revision: number): WholeText {
    const whole = this.writer.slices(data, Infinity);
    whole.step();
    return { text: whole.text, tag: whole.tag, data, revision };
  }

  // One slice a task. A text no larger than a slice is finished within the task that began it.
  private step(): void {
    const under = this.under;
    if (under === null) return;
    under.timer = null;
    const { slices } = under;
    if (!slices.done) {
      slices.step();
      // A long finished text is handed on in a task of its own: local storage's write cannot be cut.
      if (!slices.done || slices.length > fullWriteSliceChars) {
        under.timer = setTimeout(() => this.step(), 0);
        return;
      }
    }
    this.under = null;
    this.done({ text: slices.text, tag: slices.tag, data: under.data, revision: under.revision }, under.localOnly);
  }
}
