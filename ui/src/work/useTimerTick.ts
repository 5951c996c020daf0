import { useEffect, useState } from 'react';
import { countedSeconds } from '../store/timerState';
import type { TimerState } from '../store/types';

const refreshMs = 1000;

interface Sample {
  // The state the sample was taken of, and the timed work it belongs to (its first start).
  timer: TimerState;
  run: number | null;
  now: number;
  // The most this view has shown for that work while it ran.
  shown: number;
}

// Whole seconds counted, refreshed every second while the stopwatch runs and not at all otherwise. Each view that
// shows the time keeps its own refresh, so nothing else renders again while the stopwatch runs. A running count
// never goes back: when the clock is set back, the view holds what it showed until the count passes it again.
export function useTimerTick(timer: TimerState): number {
  const running = timer.startedAt !== null;
  const run = timer.firstStart;
  const [sample, setSample] = useState<Sample>(() => ({ timer, run, now: Date.now(), shown: 0 }));
  useEffect(() => {
    if (!running) return undefined;
    const id = setInterval(() => {
      const now = Date.now();
      const seconds = Math.floor(countedSeconds(timer, now));
      setSample((prev) => ({ timer, run, now, shown: prev.run === run ? Math.max(prev.shown, seconds) : seconds }));
    }, refreshMs);
    return () => clearInterval(id);
  }, [running, timer, run]);
  // A state newer than the sample (a start, a heartbeat) is counted at its own last moment: the sample's time may
  // come from before the clock was set back and would count the jump.
  const at = sample.timer === timer ? sample.now : Number.NEGATIVE_INFINITY;
  const counted = Math.floor(countedSeconds(timer, at));
  return running && sample.run === run ? Math.max(counted, sample.shown) : counted;
}
