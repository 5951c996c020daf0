// When the editor hands its body over to the host. An ordinary body goes at every change: it is cheap, and each
// key is then kept at once. A large one (pasted pictures live in the body as data URLs) costs the host tens of
// milliseconds a hand-over, so its changes are held and handed over together once typing pauses, at the latest a
// second after the first change held, and at once on every way out of the editor (`handOver`).
export const largeBodyChars = 100_000;
export const pauseMs = 250;
export const latestMs = 1000;

export interface HandOverTimers {
  now: () => number;
  set: (run: () => void, ms: number) => unknown;
  clear: (timer: unknown) => void;
}

const browserTimers: HandOverTimers = {
  now: () => performance.now(),
  set: (run, ms) => setTimeout(run, ms),
  clear: (timer) => clearTimeout(timer as ReturnType<typeof setTimeout>),
};

type HandOverState = { name: 'clean' } | { name: 'held'; since: number; timer: unknown };

export class BodyHandOver {
  private state: HandOverState = { name: 'clean' };

  constructor(
    // Builds the current body and hands it over.
    private readonly deliver: () => void,
    private readonly timers: HandOverTimers = browserTimers,
  ) {}

  get holding(): boolean {
    return this.state.name === 'held';
  }

  // A change of the document; `hold` when the body is large enough to be handed over later.
  changed(hold: boolean): void {
    if (!hold) {
      this.drop();
      this.deliver();
      return;
    }
    const since = this.state.name === 'held' ? this.state.since : this.timers.now();
    if (this.state.name === 'held') this.timers.clear(this.state.timer);
    const wait = Math.max(0, Math.min(pauseMs, since + latestMs - this.timers.now()));
    this.state = { name: 'held', since, timer: this.timers.set(() => this.handOver(), wait) };
  }

  // Hands over the changes held, if any; true when there were some.
  handOver(): boolean {
    if (this.state.name !== 'held') return false;
    this.timers.clear(this.state.timer);
    this.state = { name: 'clean' };
    this.deliver();
    return true;
  }

  // Forgets what was held: the document was replaced from outside, or is being handed over whole.
  drop(): void {
    if (this.state.name === 'held') this.timers.clear(this.state.timer);
    this.state = { name: 'clean' };
  }
}
