// Writes the backup file for the store: one pending write at a time, each new schedule replacing it; one write in
// flight at a time, the newest text queued behind it, so an older write finishing late never overwrites a newer
// file. The text is taken when the write starts, so it is always the store's latest.
export interface BackupText {
  text: string;
  // The store's change count when the text was taken: its owner tells from it whether the text is still current.
  revision: number;
}

export interface BackupFileWriterOptions {
  // Called when a write starts; the owner may make its own pending writes first. Null: the owner is not ready and
  // schedules the write again once it is.
  take: () => BackupText | null;
  // `hurry` tells a write under way that the page is ending, so it should finish as soon as it can.
  write: (text: string, hurry: () => boolean) => Promise<boolean>;
  written: (taken: BackupText, ok: boolean) => void;
}

export class BackupFileWriter {
  private timer: ReturnType<typeof setTimeout> | null = null;
  private pending: number | null = null;
  // When the pending write is due (milliseconds since the epoch).
  private pendingAt = 0;
  private paused = true;
  private inFlight: Promise<void> | null = null;
  private queued: BackupText | null = null;
  // Flushes under way: while there is one, the page may end at any moment.
  private flushing = 0;
  private readonly hurry = () => this.flushing > 0;

  constructor(private readonly options: BackupFileWriterOptions) {}

  get isPending(): boolean {
    return this.pending !== null;
  }

  // A write in delay ms, in place of any pending one.
  schedule(delay: number): void {
    this.clearTimer();
    this.pending = delay;
    this.pendingAt = Date.now() + delay;
    if (!this.paused) this.arm(delay);
  }

  // A write in delay ms at the latest: a pending write due sooner is kept, so a stream of changes cannot keep
  // pushing the write back.
  within(delay: number): void {
    if (this.pending !== null && this.pendingAt <= Date.now() + delay) return;
    this.schedule(delay);
  }

  // While paused (the store is taken down) a pending write waits; resume arms it again with its delay.
  pause(): void {
    this.paused = true;
    this.clearTimer();
  }

  resume(): void {
    this.paused = false;
    if (this.pending !== null && this.timer === null) this.arm(this.pending);
  }

  // Starts a pending write at once and resolves when every write started so far has ended.
  async flush(): Promise<void> {
    this.flushing++;
    try {
      if (this.pending !== null) {
        this.clearTimer();
        this.pending = null;
        this.startTaken();
      }
      while (this.inFlight) await this.inFlight;
    } finally {
      this.flushing--;
    }
  }

  private arm(delay: number): void {
    this.timer = setTimeout(() => {
      this.timer = null;
      this.pending = null;
      this.startTaken();
    }, delay);
  }

  private clearTimer(): void {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
  }

  private startTaken(): void {
    const taken = this.options.take();
    if (taken) this.start(taken);
  }

  private start(taken: BackupText): void {
    if (this.inFlight) {
      this.queued = taken;
      return;
    }
    this.inFlight = this.options.write(taken.text, this.hurry).then((ok) => {
      this.inFlight = null;
      this.options.written(taken, ok);
      const next = this.queued;
      this.queued = null;
      if (next) this.start(next);
    });
  }
}
