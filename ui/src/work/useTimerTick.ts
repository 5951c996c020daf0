import { useEffect, useState } from 'react';
import { useStoreOps, useStoreReader } from '../store/StoreProvider';
import { countedSeconds } from '../store/records/timerState';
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
// shows the time keeps its own refresh, so nothing else renders again while the stopwatch runs. The clock is read
// through the store, which first carries a running count across a clock that was moved; the count is then taken
// of the state as the store holds it after that. A running count never goes back.
export function useTimerTick(timer: TimerState): number {
  const { timerNow } = useStoreOps();
  const readStore = useStoreReader();
  const running = timer.startedAt !== null;
  const run = timer.firstStart;
  const [sample, setSample] = useState<Sample>(() => ({ timer, run, now: Date.now(), shown: 0 }));
  useEffect(() => {
    if (!running) return undefined;
    const id = setInterval(() => {
      const now = timerNow();
      const current = readStore().timer;
      if (current.startedAt === null) return;
      const seconds = Math.floor(countedSeconds(current, now));
      setSample((prev) => ({
        timer: current,
        run: current.firstStart,
        now,
        shown: prev.run === current.firstStart ? Math.max(prev.shown, seconds) : seconds,
      }));
    }, refreshMs);
    return () => clearInterval(id);
  }, [running, timer, run, timerNow, readStore]);
  // A state newer than the sample (a start, a heartbeat) is counted at its own last moment: the sample's time may
  // come from before the clock was set back and would count the jump.
  const at = sample.timer === timer ? sample.now : Number.NEGATIVE_INFINITY;
  const counted = Math.floor(countedSeconds(timer, at));
  return running && sample.run === run ? Math.max(counted, sample.shown) : counted;
}
