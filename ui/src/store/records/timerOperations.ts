// The stopwatch operations of the store. Pauses are not kept: a saved entry holds the first start and the
// counted time only.
import { countedSeconds, idleTimer, rebasedTimer } from './timerState';
import { toDayKey } from '../../base/dayText';
import { addWork } from './workOperations';
import type { StoreState } from '../types';

export function startTimer(state: StoreState, now: number): StoreState {
  const t = state.timer;
  if (t.startedAt !== null) return state;
  return { ...state, timer: { ...t, firstStart: t.firstStart ?? now, startedAt: now, lastTick: now } };
}

export function pauseTimer(state: StoreState, now: number): StoreState {
  const t = state.timer;
  if (t.startedAt === null) return state;
  return { ...state, timer: { ...t, accumulated: countedSeconds(t, now), startedAt: null, lastTick: 0 } };
}

export function setTimerNote(state: StoreState, note: string): StoreState {
  return state.timer.note === note ? state : { ...state, timer: { ...state.timer, note } };
}

// The heartbeat: a running stopwatch records that it was alive now. When the clock has gone back since the last
// beat, the run goes on from what it had counted rather than counting from a start that now lies ahead.
export function tickTimer(state: StoreState, now: number): StoreState {
  const t = state.timer;
  if (t.startedAt === null) return state;
  const rebased = rebasedTimer(t, now);
  return { ...state, timer: rebased !== t ? rebased : { ...t, lastTick: now } };
}

// Saves the duration the view showed when one is given (the user saves what they saw), else the count at now.
export function stopTimer(state: StoreState, now: number, shownSeconds?: number): StoreState {
  const t = state.timer;
  const seconds =
    shownSeconds !== undefined && Number.isFinite(shownSeconds) ? Math.round(shownSeconds) : Math.round(countedSeconds(t, now));
  let next = state;
  if (seconds >= 1) {
    const start = t.firstStart ?? now - seconds * 1000;
    next = addWork(next, { date: toDayKey(start), start, seconds, note: t.note.trim() });
  }
  return t === idleTimer ? next : { ...next, timer: idleTimer };
}

export function discardTimer(state: StoreState): StoreState {
  return state.timer === idleTimer ? state : { ...state, timer: idleTimer };
}
