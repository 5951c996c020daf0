// Tells a wall clock that was moved from time that passed, by comparing it with the page's monotonic clock at each
// look. A clock set back is plain: the wall clock went less far than the monotonic one. A clock moved forward
// cannot be told from a machine that slept (the monotonic clock stands still in sleep), so it counts as time that
// passed, except as far as it puts right a set-back seen earlier while the page runs.

// Below this the two clocks are taken to agree: time-server slewing and timer delays stay far under it.
const toleranceMs = 1000;

export interface ClockLook {
  // The wall clock now.
  now: number;
  // The wall time now would read had the clock not been moved since the last look; equal to now when it was not.
  steadyNow: number;
}

export class ClockWatch {
  private last: { wall: number; mono: number } | null = null;
  // How far the clock was set back and not yet put right.
  private owedMs = 0;

  constructor(
    private readonly wall: () => number,
    private readonly mono: () => number,
  ) {}

  look(): ClockLook {
    const now = this.wall();
    const mono = this.mono();
    const last = this.last;
    this.last = { wall: now, mono };
    if (last === null) return { now, steadyNow: now };
    const wallPassed = now - last.wall;
    const monoPassed = mono - last.mono;
    const drift = wallPassed - monoPassed;
    if (drift < -toleranceMs) {
      this.owedMs += -drift;
      return { now, steadyNow: last.wall + monoPassed };
    }
    if (drift > toleranceMs && this.owedMs > 0) {
      const putRight = Math.min(drift, this.owedMs);
      this.owedMs -= putRight;
      return { now, steadyNow: now - putRight };
    }
    return { now, steadyNow: now };
  }
}
