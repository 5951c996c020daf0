// The stopwatch heartbeat: while the stopwatch runs, every 10 s its state records that it was alive, so a later
// start can tell a quit within the stale limit from a long absence.
import { timerHeartbeatMs } from './timerState';

export class TimerHeartbeat {
  private interval: ReturnType<typeof setInterval> | null = null;

  constructor(private readonly beat: () => void) {}

  // Runs the heartbeat exactly while running is true.
  sync(running: boolean): void {
    if (running && this.interval === null) {
      this.interval = setInterval(this.beat, timerHeartbeatMs);
    } else if (!running && this.interval !== null) {
      clearInterval(this.interval);
      this.interval = null;
    }
  }
}
