import { useEffect, useState } from 'react';
import { timerSeconds } from '../store/timerState';
import type { TimerState } from '../store/types';

const refreshMs = 1000;

// Whole seconds counted, refreshed every second while the stopwatch runs and not at all otherwise. Each view that
// shows the time keeps its own refresh, so nothing else renders again while the stopwatch runs.
export function useTimerTick(timer: TimerState): number {
  const running = timer.startedAt !== null;
  const [now, setNow] = useState(() => Date.now());
  useEffect(() => {
    if (!running) return undefined;
    const id = setInterval(() => setNow(Date.now()), refreshMs);
    return () => clearInterval(id);
  }, [running]);
  // Right after a start the last refresh lies before it: count from the start instead of going below it.
  const at = running ? Math.max(now, timer.startedAt ?? now) : now;
  return Math.floor(timerSeconds(timer, at));
}
